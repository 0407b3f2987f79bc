// Container: routing of events to the children, drawing, layout and hit testing.
#include "gui/container.h"

#include "gui/base_container.h"
#include "gui/sizer.h"
#include "gui/skin_services.h"

#include <algorithm>

namespace {

// Routes events down the widget tree and measures, places, draws and hit-tests the children. An
// event enters at HandleEvent, which runs the container's own callbacks and then passes it to the
// child named by capture, hovered or focused. Mouse moves keep hovered up to date, Change events
// focused, and the capture and release events capture; these three own nothing. Callbacks may
// remove children while an event is under way, so the button and move routing tests hovered again
// after such calls.
bool IsButtonType(int32_t type) { return (type >= kEventLeftDown && type <= kEventRightUp) || type == kEventDoubleClick; }

// True for a container that has children. RouteButton does not move the focus to such a child
// itself, because the child's own RouteButton picks the target under the pointer and the Change
// climbs back up from there.
bool IsBranch(Component* component) {
  auto* container = dynamic_cast<Container*>(component);
  return container && !container->children.empty();
}

void ApplyStyleOf(Component* component) {
  if (auto* styled = dynamic_cast<StyledObject*>(component)) styled->ApplyStyle();
}

// A copy of the event as another type, for the enter and leave notices.
bool SendAs(Component* child, const Event& event, int32_t type) {
  Event notice = event;
  notice.type = type;
  notice.source = nullptr;
  return child->HandleEvent(&notice);
}

}  // namespace

Container::Container(const char* styleClass) : Component(styleClass) {}

Container::~Container() {
  // The children leave the list and lose their parent before they are deleted, so a child's
  // destructor finds no parent to notify and cannot touch the list being walked.
  std::vector<Component*> owned;
  owned.swap(children);
  hovered = focused = capture = nullptr;
  for (Component* child : owned) {
    child->parent = nullptr;
    delete child;
  }
  delete sizer;
}

bool Container::PassTranslated(Component* child, Event* event) {
  const int32_t x = event->x;
  const int32_t y = event->y;
  // With the child at x 30, an event at 50 reaches it as 20. The saved values go back afterwards,
  // which also undoes any scroll shift the child made to the event. The child is not touched after
  // the call, so it may be gone by then.
  event->x = static_cast<int32_t>(static_cast<float>(x) - child->bounds.x);
  event->y = static_cast<int32_t>(static_cast<float>(y) - child->bounds.y);
  const bool handled = child->HandleEvent(event);
  event->x = x;
  event->y = y;
  return handled;
}

// The first Change sets focused here and climbs to the ancestors. The second has the child as its
// own source and runs the child's Change callbacks even when it already had the focus.
void Container::SendChange(Component* child) {
  if (focused != child) {
    Event change(kEventChange, child);
    DispatchEvent(&change);
  }
  Event own(kEventChange, child);
  child->DispatchEvent(&own);
}

bool Container::RouteButton(Event* event) {
  if (capture) {
    PassTranslated(capture, event);
    return true;
  }
  if (!hovered) {
    if (event->type == kEventLeftDown) {
      if (parent && ParentFocused() != this) {
        Event change(kEventChange, this);
        parent->DispatchEvent(&change);
      }
      Event own(kEventChange, this);
      DispatchEvent(&own);
    }
    return false;
  }
  if (event->type == kEventLeftDown && !hovered->IsSwitchable() && !IsBranch(hovered)) SendChange(hovered);
  // The change may have taken the child away.
  if (!hovered) return true;
  Component* child = hovered;
  const bool handled = PassTranslated(child, event);
  return hovered ? handled : true;
}

bool Container::RouteMouseMove(Event* event) {
  if (capture) {
    PassTranslated(capture, event);
    return true;
  }
  const float x = static_cast<float>(event->x);
  const float y = static_cast<float>(event->y);
  Component* hit = nullptr;
  // The first visible match wins. Edges are inclusive, so with neighbours spanning 0 to 100 and
  // 100 to 200 a pointer at 100 belongs to the one earlier in the list.
  for (size_t i = 0; i < children.size() && !hit; ++i)
    if (children[i]->visible && FloatRectContains(children[i]->bounds, x, y)) hit = children[i];
  bool handled = false;
  if (hit) {
    if (hit != hovered) {
      if (hovered) SendAs(hovered, *event, kEventMouseLeave);
      hovered = hit;
      SendAs(hit, *event, kEventMouseEnter);
    }
    // The enter and leave callbacks may have removed the child, which clears hovered through
    // ForgetChild.
    if (hovered) handled = PassTranslated(hovered, event);
  }
  // Covers a pointer that moved off the old child without reaching another. hovered is cleared
  // before the notice, so callbacks already see it empty.
  if (hovered && !FloatRectContains(hovered->bounds, x, y)) {
    Component* left = hovered;
    hovered = nullptr;
    SendAs(left, *event, kEventMouseLeave);
  }
  return handled;
}

bool Container::HandleEvent(Event* event) {
  if (scrollOwner) {
    // Takes off the same offset that Draw adds: with scrollOffset.y at -40, a click at 10 becomes
    // 50 in the content.
    event->x -= scrollOffset.x;
    event->y -= scrollOffset.y;
  }
  // The result is ignored: a callback returning true ends the callback list but does not stop the
  // routing below.
  Component::HandleEvent(event);
  switch (event->type) {
    case kEventChange: {
      if (event->source == this) return true;
      // Only a child can be focused: anything else would outlive its place here.
      if (event->source && event->source->parent != this) return false;
      Component* old = focused;
      // focused changes before the old child hears of the loss, so its callbacks already find the
      // new one. A null source clears the focus.
      focused = event->source;
      if (old && old != focused) {
        Event lost(kEventFocusLost, nullptr);
        old->DispatchEvent(&lost);
      }
      if (parent && ParentFocused() != this) {
        Event change(kEventChange, this);
        parent->DispatchEvent(&change);
      }
      return false;
    }
    case kEventFocusLost:
      if (Component* child = focused) {
        focused = nullptr;
        child->HandleEvent(event);
      }
      return false;
    case kEventKeyDown:
    case 3:
    case kEventKeyUp:
    case kEventTextInput:
      if (focused) focused->HandleEvent(event);
      return false;
    case kEventMouseMove: return RouteMouseMove(event);
    case kEventMouseLeave:
      if (Component* child = hovered) {
        hovered = nullptr;
        child->HandleEvent(event);
      }
      return false;
    case kEventWheelUp:
    case kEventWheelDown:
    case 25:
    case 26:
    case kEventDropFile:
      if (hovered) hovered->HandleEvent(event);
      return false;
    case kEventLayoutDone:
      for (size_t i = 0; i < children.size(); ++i) children[i]->HandleEvent(event);
      return false;
    case kEventCaptureMouse:
      if (event->source && event->source->parent != this) return false;
      capture = event->source;
      if (parent) {
        // Each level up captures the container below it, so later button and move events follow
        // this chain down to the capturing child.
        Event up(kEventCaptureMouse, this);
        parent->DispatchEvent(&up);
      }
      return false;
    case kEventReleaseMouse:
      capture = nullptr;
      if (parent) {
        Event up(kEventReleaseMouse, this);
        parent->DispatchEvent(&up);
      }
      return false;
    default: return IsButtonType(event->type) ? RouteButton(event) : false;
  }
}

void Container::DrawAtItsPosition(Component* component) {
  if (!component->visible) return;
  // Kept in locals so that the same amounts come off again even if Draw changes the bounds.
  const float x = component->bounds.x;
  const float y = component->bounds.y;
  DrawOffset.x += x;
  DrawOffset.y += y;
  component->Draw();
  DrawOffset.x -= x;
  DrawOffset.y -= y;
}

void Container::Draw() {
  if (scrollOwner) {
    PushClip();
    DrawOffset.x += static_cast<float>(scrollOffset.x);
    DrawOffset.y += static_cast<float>(scrollOffset.y);
  }
  // By index: drawing may change the children.
  for (size_t i = 0; i < children.size(); ++i) DrawAtItsPosition(children[i]);
  if (scrollOwner) {
    if (BaseContainer* root = GetRoot()) root->PopClipRect();
    DrawOffset.x -= static_cast<float>(scrollOffset.x);
    DrawOffset.y -= static_cast<float>(scrollOffset.y);
  }
}

void Container::ResolveStyles() {
  ApplyStyleOf(this);
  for (Component* child : children) ApplyStyleOf(child);
}

void Container::Layout() {
  ResolveStyles();
  if (sizer) {
    if (scrollOwner) {
      CalcMinSize();
      // A scrolled container grows to its content: with a height of 200 and a minimum of 500 it
      // becomes 500. It does not shrink here; SetSize assigns the new size before it calls Layout.
      if (minSize.width != kSizeNotSet && minSize.width > bounds.width) bounds.width = minSize.width;
      if (minSize.height != kSizeNotSet && minSize.height > bounds.height) bounds.height = minSize.height;
    }
    sizer->Layout();
  }
  Event done(kEventLayoutDone, nullptr);
  DispatchEvent(&done);
}

void Container::ResetStyle() {
  Component::ResetStyle();
  for (Component* child : children) child->ResetStyle();
}

void Container::SetSize(int width, int height) {
  bounds.width = static_cast<float>(width);
  bounds.height = static_cast<float>(height);
  Layout();
}

void Container::CalcMinSize() {
  if (!sizer || minSizeSet) return;
  ResolveStyles();
  sizer->CalcMinSize();
  minSize = sizer->GetMinSize();
}

void Container::ForgetChild(Component* child) {
  if (capture == child) capture = nullptr;
  if (focused == child) focused = nullptr;
  if (hovered == child) hovered = nullptr;
}

void Container::OnChildRemoved(Component* child) {
  ForgetChild(child);
  // A child that is gone must not be drawn, routed to or deleted again.
  children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

int32_t Container::GetCursor(CustomCursor** custom) {
  if (hovered) {
    CustomCursor* childCustom = nullptr;
    const int32_t kind = hovered->GetCursor(&childCustom);
    if (kind != kCursorNone) {
      *custom = childCustom;
      return kind;
    }
  }
  return Component::GetCursor(custom);
}

Component* Container::GetComponentAt(float x, float y) {
  // Goes backwards, since Draw paints later children over earlier ones and the topmost is wanted.
  for (size_t i = children.size(); i-- > 0;) {
    Component* child = children[i];
    if (child->visible && FloatRectContains(child->bounds, x, y))
      return child->GetComponentAt(x - child->bounds.x, y - child->bounds.y);
  }
  return this;
}

Component* Container::GetFocused() { return focused ? focused->GetFocused() : this; }

void Container::DrawDebug() {
  if (sizer) {
    sizer->DrawDebug();
    return;
  }
  DrawDebugFrame("Empty");
  for (Component* child : children) {
    DrawOffset.x += child->bounds.x;
    DrawOffset.y += child->bounds.y;
    child->DrawDebug();
    DrawOffset.x -= child->bounds.x;
    DrawOffset.y -= child->bounds.y;
  }
}

void Container::SetSizer(Sizer* newSizer) {
  sizer = newSizer;
  if (sizer) sizer->SetContainer(this);
}

bool Container::HasChild(const Component* child) const {
  return std::find(children.begin(), children.end(), child) != children.end();
}

void Container::RemoveChild(Component* child) {
  children.erase(std::remove(children.begin(), children.end(), child), children.end());
  ForgetChild(child);
}

// The children keep their parent pointer, and deleting them is up to the caller from here on.
void Container::ClearChildren() {
  children.clear();
  hovered = focused = capture = nullptr;
}

void Container::Add(Component* component, int32_t flags) {
  if (!component) return;
  if (sizer)
    sizer->Add(component, static_cast<int32_t>(children.size()), flags);
  else
    AppendChild(component);
  RequestLayout();
}

void Container::AppendChild(Component* component) {
  // Listed twice it would be deleted twice.
  if (HasChild(component)) return;
  children.push_back(component);
  component->parent = this;
}
