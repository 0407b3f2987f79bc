// A holder that shows one other component in its place and exchanges it at run time, and the
// thin strip that the user drags to change a container's minimum width.
#pragma once

#include "gui/container.h"
#include "gui/widgets/widget_style.h"

#include <vector>

class SwitchableComponent : public Component {
public:
  /// An owned component is deleted when it is replaced or the switchable goes.
  SwitchableComponent(Component* component, bool owned);
  ~SwitchableComponent() override;

  bool HandleEvent(Event* event) override;
  bool DispatchEvent(Event* event) override;
  int32_t GetCursor(CustomCursor** custom) override;
  Component* GetComponentAt(float x, float y) override;
  void ResetStyle() override;
  void DrawDebug() override;
  void Layout() override;
  void SetSize(int width, int height) override;
  void Draw() override;
  void OnChildRemoved(Component* child) override;
  bool IsSwitchable() const override { return true; }

  /// Tells the parent its focus is lost; an owned old component lives until the root handles
  /// the next event.
  void SetComponent(Component* component);
  Component* GetShown() const { return shown; }

  Component* shown;
  bool owned;

private:
  /// Shares the switchable's place and parent.
  void Place();

  /// Replaced owned components waiting for deletion.
  std::vector<Component*> retired_;
};

class ResizerHandle : public Component, public WidgetStyle {
public:
  static constexpr float kThickness = 3;

  /// Orientation 0 is a vertical strip (its width is the thickness); invert shrinks the
  /// target when dragged right.
  ResizerHandle(Container* target, int32_t orientation, bool invert);

  /// Always handled; registered handlers never run.
  bool HandleEvent(Event* event) override;
  void Draw() override;

  int32_t orientation;
  int32_t sign;
  int32_t dragX = 0;
  bool dragging = false;
  Container* target;  ///< not owned
};
