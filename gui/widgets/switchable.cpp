#include "gui/widgets/switchable.h"

#include <algorithm>

SwitchableComponent::SwitchableComponent(Component* component, bool owned)
    : Component("switchable"), shown(component), owned(owned) {}

SwitchableComponent::~SwitchableComponent() {
  // Each leaves the root's deletion list as it goes.
  const std::vector<Component*> retired = std::move(retired_);
  for (Component* old : retired) {
    old->parent = nullptr;
    delete old;
  }
  if (!shown) return;
  if (parent && shown->parent == parent) parent->OnChildRemoved(shown);
  shown->parent = nullptr;
  if (owned) delete shown;
}

void SwitchableComponent::SetComponent(Component* component) {
  if (parent) {
    Event lost(kEventFocusLost, nullptr);
    parent->DispatchEvent(&lost);
  }
  if (owned && shown && shown != component) {
    // The parent may hold it as focused: it forgets it now, and the switchable hears of its
    // deletion.
    if (parent && shown->parent == parent) parent->OnChildRemoved(shown);
    shown->parent = this;
    retired_.push_back(shown);
    shown->DeleteLater();
  }
  shown = component;
  if (!parent) return;
  parent->Layout();
  parent->Layout();
}

void SwitchableComponent::OnChildRemoved(Component* child) {
  retired_.erase(std::remove(retired_.begin(), retired_.end(), child), retired_.end());
  if (child == shown) shown = nullptr;
}

bool SwitchableComponent::HandleEvent(Event* event) { return shown ? shown->HandleEvent(event) : false; }

bool SwitchableComponent::DispatchEvent(Event* event) { return shown ? shown->DispatchEvent(event) : false; }

int32_t SwitchableComponent::GetCursor(CustomCursor** custom) {
  return shown ? shown->GetCursor(custom) : Component::GetCursor(custom);
}

Component* SwitchableComponent::GetComponentAt(float x, float y) {
  return shown ? shown->GetComponentAt(x, y) : Component::GetComponentAt(x, y);
}

void SwitchableComponent::ResetStyle() {
  if (shown) shown->ResetStyle();
}

void SwitchableComponent::DrawDebug() {
  if (shown) shown->DrawDebug();
}

void SwitchableComponent::Place() {
  shown->bounds = bounds;
  shown->parent = parent;
}

void SwitchableComponent::Layout() {
  if (!shown) return;
  Place();
  shown->Layout();
}

void SwitchableComponent::SetSize(int width, int height) {
  if (!shown) return;
  Place();
  shown->SetSize(width, height);
}

void SwitchableComponent::Draw() {
  if (shown) shown->Draw();
}

ResizerHandle::ResizerHandle(Container* target, int32_t orientation, bool invert)
    : Component("resizer"), WidgetStyle(this), orientation(orientation), sign(invert ? -1 : 1), target(target) {
  if (orientation != 0)
    baseMinSize.height = minSize.height = kThickness;
  else
    baseMinSize.width = minSize.width = kThickness;
  SetCursorKind(kCursorSizeWE);
}

void ResizerHandle::Draw() { DrawFace(true, IsHovered(), false, {DrawOffset.x, DrawOffset.y, bounds.width, bounds.height}); }

bool ResizerHandle::HandleEvent(Event* event) {
  switch (event->type) {
    case kEventLeftDown:
      CaptureMouse();
      dragging = true;
      dragX = 0;
      break;
    case kEventMouseMove:
      if (!dragging) break;
      dragX = event->x;
      RequestLayout();
      break;
    case kEventLeftUp:
      if (target) {
        target->minSize.width =
            std::max(target->baseMinSize.width, target->minSize.width + static_cast<float>(sign * dragX));
        if (target->parent) target->parent->Layout();
      }
      ReleaseMouse();
      dragging = false;
      dragX = 0;
      break;
    default: break;
  }
  return true;
}
