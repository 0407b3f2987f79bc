// Shows one child, usually larger than the pane, and scrolls it with a vertical and a
// horizontal bar that appear when the child's minimum size outgrows the pane. The child keeps
// the pane's bounds (in the pane's parent's coordinates) and carries the scroll offset.
#pragma once

#include "gui/container.h"
#include "gui/widgets/value_widgets.h"
#include "gui/widgets/widget_style.h"

class ScrollPane : public Container, public WidgetStyle {
public:
  ScrollPane();
  explicit ScrollPane(Component* child);
  /// The bars that are not children; the container deletes the rest.
  ~ScrollPane() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override;
  void LocalToGlobal(int* x, int* y) override;
  void CalcMinSize() override;
  void PushClipRect(TFloatRect rect) override;
  Component* GetComponentAt(float x, float y) override;
  void DrawDebug() override;

  /// Deletes the earlier child and its bars; null leaves the pane empty.
  void SetChild(Component* newChild);
  Component* GetChild() const { return child; }
  /// -1 leaves that axis alone.
  void ScrollTo(int x, int y);
  void GetScrollOffset(int* x, int* y) const;
  void UpdateScrollOffsets();

  int32_t scrollStep = 50;
  Component* child = nullptr;
  bool hBarShown = false;
  bool vBarShown = false;
  ScrollBar* hBar = nullptr;
  ScrollBar* vBar = nullptr;

private:
  void LayoutDone(Event* event);
  /// Shows or hides one bar for the child's minimum extent along its axis.
  void FitBar(ScrollBar* bar, bool& shown, float childExtent, float paneExtent);
  void DeleteChildAndBars();
};
