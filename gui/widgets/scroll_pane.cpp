/*
 * Scrolls one child by giving it the pane's bounds and a negative scroll offset taken from two
 * bars. A layout-done event drives the fitting: LayoutDone measures the child, and FitBar shows or
 * hides each bar. Wheel events, bar callbacks and ScrollTo change a bar's position, which must
 * then be copied to the child's offset. Both bars exist as long as there is a child, but they are
 * listed in children only while shown, and that decides who deletes them.
 */
#include "gui/widgets/scroll_pane.h"

#include "gui/base_container.h"

#include <algorithm>
#include <tuple>

ScrollPane::ScrollPane() : Container("scrollpane"), WidgetStyle(this) {}

ScrollPane::ScrollPane(Component* newChild) : ScrollPane() { SetChild(newChild); }

ScrollPane::~ScrollPane() {
  // A hidden bar is in no child list, so the pane must delete it. A shown one is left to the
  // container, or it would be deleted twice.
  if (hBar && !hBarShown) delete hBar;
  if (vBar && !vBarShown) delete vBar;
}

void ScrollPane::DeleteChildAndBars() {
  // Each deletion takes the component out of the children.
  delete child;
  delete hBar;
  delete vBar;
  child = nullptr;
  hBar = vBar = nullptr;
}

void ScrollPane::SetChild(Component* newChild) {
  // The earlier child is deleted before the new one is looked at, so newChild must be a different
  // component.
  DeleteChildAndBars();
  ClearChildren();
  hBarShown = vBarShown = false;
  if (!newChild) return;
  child = newChild;
  child->scrollOwner = this;
  minSize = child->minSize;
  baseMinSize = child->baseMinSize;
  vBar = new ScrollBar(ScrollBar::kVertical);
  hBar = new ScrollBar(ScrollBar::kHorizontal);
  for (ScrollBar* bar : {vBar, hBar}) {
    bar->scrollCallbacks.push_back([this] { UpdateScrollOffsets(); });
    // The bars know their parent from the start but join the children only in FitBar.
    bar->parent = this;
  }
  child->parent = this;
  children.push_back(child);
}

void ScrollPane::UpdateScrollOffsets() {
  if (!child) return;
  // Positions count forwards and the content moves backwards: a vertical position of 120 draws the
  // child 120 higher.
  child->scrollOffset = TPoint(-hBar->position, -vBar->position);
}

void ScrollPane::GetScrollOffset(int* x, int* y) const {
  *x = child ? child->scrollOffset.x : 0;
  *y = child ? child->scrollOffset.y : 0;
}

void ScrollPane::FitBar(ScrollBar* bar, bool& shown, float childExtent, float paneExtent) {
  const bool vertical = bar == vBar;
  if (childExtent != kSizeNotSet && childExtent > paneExtent) {
    // Inserted only on the change from hidden to shown, since each layout comes through here and
    // would list the bar again.
    if (!shown) children.insert(children.begin(), bar);
    bar->bounds = bounds;
    if (vertical) {
      // The bar lies along the pane's right edge, in the same coordinates as the pane: with x 10,
      // width 300 and a bar 16 wide, it starts at 294.
      bar->bounds.x = bounds.x + bounds.width - bar->minSize.width;
      bar->bounds.width = bar->minSize.width;
    } else {
      bar->bounds.y = bounds.y + bounds.height - bar->minSize.height;
      bar->bounds.height = bar->minSize.height;
    }
    shown = true;
    bar->page = static_cast<int32_t>(paneExtent);
    bar->total = static_cast<int32_t>(childExtent);
  } else if (shown) {
    // From here on the bar is the pane's own to delete. Its position goes back to 0 so that
    // content which now fits is not left scrolled out of view.
    RemoveChild(bar);
    bar->position = 0;
    bar->ClampPosition();
    UpdateScrollOffsets();
    shown = false;
  }
}

void ScrollPane::LayoutDone(Event* event) {
  if (!child) return;
  // The child gets the full bounds before it is measured, so a minimum that depends on its size is
  // worked out for this one.
  child->bounds = bounds;
  child->HandleEvent(event);
  child->CalcMinSize();
  if (auto* styled = dynamic_cast<WidgetStyle*>(child)) {
    // Whoever lays out the pane sees the child's margins as the pane's own.
    marginLeft = styled->marginLeft;
    marginTop = styled->marginTop;
    marginRight = styled->marginRight;
    marginBottom = styled->marginBottom;
  }
  FitBar(vBar, vBarShown, child->minSize.height, bounds.height);
  FitBar(hBar, hBarShown, child->minSize.width, bounds.width);
  // Room for the bars is taken off only after both have been fitted against the full pane: 300
  // wide with a bar of 16 leaves the child 284.
  if (vBarShown) child->bounds.width -= vBar->bounds.width;
  if (hBarShown) child->bounds.height -= hBar->bounds.height;
}

bool ScrollPane::HandleEvent(Event* event) {
  switch (event->type) {
    case kEventKeyDown:
    case 3:
    case kEventKeyUp:
    case kEventTextInput:
      if (child) child->HandleEvent(event);
      return true;
    case kEventLayoutDone:
      LayoutDone(event);
      return true;
    case kEventWheelUp:
    case kEventWheelDown: {
      // The children come first, so a nested pane that handles the wheel keeps this one still.
      if (Container::HandleEvent(event)) return true;
      // Alt picks the horizontal bar if it is shown; otherwise the vertical one moves. With no bar
      // to move, the event still counts as handled.
      ScrollBar* bar = event->alt && hBarShown ? hBar : vBarShown ? vBar : nullptr;
      if (!bar) return true;
      // With a step of 50, a wheel value of 1 takes position 120 to 70; the clamp then deals with
      // either end.
      bar->position -= scrollStep * event->wheel;
      bar->ClampPosition();
      UpdateScrollOffsets();
      return true;
    }
    default:
      break;
  }
  if (event->type >= kEventLeftDown && event->type <= kEventMouseLeave && event->type != 11) {
    // The children's bounds are in the coordinates of the pane's parent, so the event is moved
    // there: for a pane at x 10, an event at 5 becomes 15. The shift is kept in locals so that the
    // same amount comes off again even if a handler changes bounds.
    const int dx = static_cast<int>(bounds.x);
    const int dy = static_cast<int>(bounds.y);
    event->x += dx;
    event->y += dy;
    Container::HandleEvent(event);
    event->x -= dx;
    event->y -= dy;
    return true;
  }
  return Container::HandleEvent(event);
}

void ScrollPane::Draw() {
  if (!child) return;
  const FloatSize before = child->minSize;
  CalcMinSize();
  const FloatSize after = child->minSize;
  // Compared as whole numbers, so that a change in the fraction alone does not set off a new
  // layout on each draw.
  const bool changed = static_cast<int>(before.height) != static_cast<int>(after.height) ||
                       static_cast<int>(before.width) != static_cast<int>(after.width);
  // The second test catches content that is too tall although its minimum did not change, for
  // example after the pane shrank.
  if (changed || (after.height != kSizeNotSet && after.height > bounds.height && !vBarShown)) {
    Event done(kEventLayoutDone, this);
    HandleEvent(&done);
  }
  PushClipRect(bounds);
  child->Draw();
  // The push climbs through the parents, while the pop goes straight to the root.
  if (BaseContainer* root = GetRoot()) root->PopClipRect();
  // The bars lie in the parent's coordinates, like the pane itself.
  DrawOffset.x -= bounds.x;
  DrawOffset.y -= bounds.y;
  if (vBarShown) DrawAtItsPosition(vBar);
  if (hBarShown) DrawAtItsPosition(hBar);
  DrawOffset.x += bounds.x;
  DrawOffset.y += bounds.y;
}

void ScrollPane::Layout() {
  Event done(kEventLayoutDone, this);
  HandleEvent(&done);
  ApplyStyle();
  if (child) child->Layout();
}

void ScrollPane::CalcMinSize() {
  if (!child) return;
  vBar->ApplyStyle();
  hBar->ApplyStyle();
  // Only the child is measured again. The pane's own minimum stays as SetChild copied it, so
  // growing content brings up bars, not a larger pane.
  child->CalcMinSize();
}

void ScrollPane::PushClipRect(TFloatRect rect) {
  if (child) {
    // The rectangle moves with the content but may not start before the child's bounds: y 100 with
    // an offset of -80 and the child at 50 gives 50, not 20.
    rect.x = std::max(rect.x + static_cast<float>(child->scrollOffset.x), child->bounds.x);
    rect.y = std::max(rect.y + static_cast<float>(child->scrollOffset.y), child->bounds.y);
  }
  if (parent) parent->PushClipRect(rect);
}

void ScrollPane::LocalToGlobal(int* x, int* y) {
  // A list box scrolls its rows itself.
  if (child && child->styleClass != "listbox") {
    *x += child->scrollOffset.x;
    *y += child->scrollOffset.y;
  }
  if (parent) parent->LocalToGlobal(x, y);
}

Component* ScrollPane::GetComponentAt(float x, float y) { return child ? child->GetComponentAt(x, y) : this; }

void ScrollPane::DrawDebug() {
  if (child) child->DrawDebug();
}

void ScrollPane::ScrollTo(int x, int y) {
  if (!child) return;
  for (auto [bar, to, vertical] : {std::tuple{hBar, x, false}, std::tuple{vBar, y, true}}) {
    if (to == -1) continue;
    // Measured and stored again before the clamp, because the content may have grown since the
    // last layout and the old total would limit the new position.
    child->CalcMinSize();
    bar->page = static_cast<int32_t>(vertical ? bounds.height : bounds.width);
    bar->total = static_cast<int32_t>(vertical ? child->minSize.height : child->minSize.width);
    bar->position = to;
    bar->ClampPosition();
    (vertical ? child->scrollOffset.y : child->scrollOffset.x) = -bar->position;
    // Run once per axis, after the offset is set. If the content fits after all, FitBar hides a
    // shown bar and puts its position back to 0.
    Event done(kEventLayoutDone, this);
    HandleEvent(&done);
  }
}
