// A component with children and an optional sizer that places them; it routes events down
// the tree in each child's coordinates and keeps the hovered, focused and capturing child.
#pragma once

#include "gui/component.h"

#include <memory>
#include <vector>

class Sizer;

class Container : public Component {
public:
  explicit Container(const char* styleClass);
  /// Deletes the children in order, then the sizer.
  ~Container() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override;
  void ResetStyle() override;
  void SetSize(int width, int height) override;
  void CalcMinSize() override;
  /// Forgets the child as capturing, focused and hovered child and drops it from children.
  void OnChildRemoved(Component* child) override;
  int32_t GetCursor(CustomCursor** custom) override;
  Component* GetComponentAt(float x, float y) override;
  Component* GetFocused() override;
  void DrawDebug() override;

  /// Owned from now on; the sizer points back to this container. The previous one is kept.
  void SetSizer(Sizer* newSizer);
  Sizer* GetSizer() const { return sizer; }
  const std::vector<Component*>& GetChildren() const { return children; }
  bool HasChild(const Component* child) const;
  /// Neither deletes it nor clears its parent.
  void RemoveChild(Component* child);
  /// Forgets all children without deleting them.
  void ClearChildren();
  /// Through the sizer, in the next cell; without a sizer the component becomes a child.
  void Add(Component* component, int32_t flags);
  /// Appends the component to the children and becomes its parent (the sizers' way in).
  void AppendChild(Component* component);

  Sizer* sizer = nullptr;
  std::vector<Component*> children;
  Component* hovered = nullptr;
  Component* focused = nullptr;
  Component* capture = nullptr;

protected:
  /// Draws a visible component with DrawOffset moved to its position.
  static void DrawAtItsPosition(Component* component);
  /// The event moved into the child's space and back; true when the child handled it.
  bool PassTranslated(Component* child, Event* event);
  /// A LeftDown (or a change of focus) reaching this level: Change to the parent and to child.
  void SendChange(Component* child);
  bool RouteButton(Event* event);
  bool RouteMouseMove(Event* event);
  void ResolveStyles();
  void ForgetChild(Component* child);
};
