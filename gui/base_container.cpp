// The root: windows and modal windows, the routing of input through them, deferred deletion.
#include "gui/base_container.h"

#include "gui/gui_state.h"

#include <algorithm>

namespace {

bool IsPointerType(int32_t type) {
  return (type >= kEventLeftDown && type <= kEventRightUp) || type == kEventDoubleClick || type == kEventMouseMove;
}

bool IsKeyType(int32_t type) { return (type >= kEventKeyDown && type <= kEventKeyUp) || type == kEventTextInput; }

void SendNotice(Component* target, int32_t type) {
  Event notice(type, nullptr);
  target->HandleEvent(&notice);
}

}  // namespace

BaseContainer::BaseContainer() : Container("basecontainer"), cursorPlatform_(MakeSdlCursorPlatform()) {
  layoutDirty = true;
  SetGlobalRoot(this);
}

BaseContainer::~BaseContainer() {
  shuttingDown_ = true;
  std::vector<Component*>& pending = PendingDeletes();
  while (!pending.empty()) {
    Component* component = pending.front();
    pending.erase(pending.begin());
    delete component;
  }
  while (!windows.empty()) {
    Component* window = windows.front();
    EraseWindow(window);
    ForgetChild(window);
    deleteList.erase(std::remove(deleteList.begin(), deleteList.end(), window), deleteList.end());
    window->parent = nullptr;
    delete window;
  }
  while (!deleteList.empty()) {
    Component* window = deleteList.front();
    deleteList.erase(deleteList.begin());
    delete window;
  }
  drawCallbacks.clear();
  afterDrawCalls.clear();
  if (GetGlobalRoot() == this) SetGlobalRoot(nullptr);
}

void BaseContainer::DeleteWaiting() {
  // One at a time: a deleted component takes its children out of the list itself.
  std::vector<Component*>& pending = PendingDeletes();
  while (!pending.empty()) {
    Component* component = pending.front();
    pending.erase(pending.begin());
    delete component;
  }
  while (!deleteList.empty()) {
    Component* window = deleteList.front();
    deleteList.erase(deleteList.begin());
    ForgetChild(window);
    delete window;
  }
  windowsChanged = false;
}

void BaseContainer::HoverWindow(Component* window) {
  if (hovered == window) return;
  if (hovered) SendNotice(hovered, kEventMouseLeave);
  hovered = window;
  SendNotice(window, kEventMouseEnter);
}

bool BaseContainer::RouteToWindow(Component* window, bool isModal, Event* event) {
  const int32_t type = event->type;
  if (IsKeyType(type)) {
    if (focused) {
      focused->HandleEvent(event);
      return true;
    }
  } else if (IsPointerType(type)) {
    if (capture) {
      PassTranslated(capture, event);
      return true;
    }
    if (FloatRectContains(window->bounds, static_cast<float>(event->x), static_cast<float>(event->y))) {
      HoverWindow(window);
      const bool handled = PassTranslated(window, event);
      if (handled || hovered == window) return true;
    } else if (isModal && hovered == window) {
      hovered = nullptr;
      SendNotice(window, kEventMouseLeave);
    }
  } else if (type == kEventCaptureMouse) {
    if (event->source && event->source->parent == this) capture = event->source;
  } else if (type == kEventReleaseMouse) {
    capture = nullptr;
  } else if (window->HandleEvent(event)) {
    return true;
  }
  return false;
}

bool BaseContainer::HandleEvent(Event* event) {
  if (event->type == kEventChange || event->type == kEventFocusLost || event->type == kEventLayoutDone)
    return Container::HandleEvent(event);
  // An event sent from inside a handler (a capture, say) must not delete what is on the stack.
  if (handling_ == 0) DeleteWaiting();
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(handling_);
  if (event->type == kEventMouseMove) mousePos = {static_cast<float>(event->x), static_cast<float>(event->y)};
  for (size_t i = windows.size(); i-- > 0;) {
    if (i >= windows.size()) continue;
    Component* window = windows[i];
    if (!window->visible) continue;
    const bool isModal = modal[i];
    if (RouteToWindow(window, isModal, event)) return true;
    if (windowsChanged) break;
    if (isModal) return true;
  }
  return Container::HandleEvent(event);
}

void BaseContainer::SendMoveAtPointer(Component* window) {
  Event move(kEventMouseMove, nullptr);
  move.x = static_cast<int32_t>(mousePos.x - window->bounds.x);
  move.y = static_cast<int32_t>(mousePos.y - window->bounds.y);
  window->DispatchEvent(&move);
}

void BaseContainer::ShowWindow(Component* window) {
  if (!window || IsWindow(window)) return;
  if (window->bounds.x + window->bounds.width > bounds.width) window->bounds.x = bounds.width - window->bounds.width;
  if (window->bounds.y + window->bounds.height > bounds.height)
    window->bounds.y = bounds.height - window->bounds.height;
  windows.push_back(window);
  modal.push_back(false);
  window->parent = this;
  windowsChanged = true;
  window->Layout();
  if (!FloatRectContains(window->bounds, mousePos.x, mousePos.y)) return;
  HoverWindow(window);
  SendMoveAtPointer(window);
}

void BaseContainer::ShowModal(Component* window) {
  if (!window) return;
  window->parent = this;
  // Shown twice it would be drawn, routed to and deleted twice: it only becomes modal.
  if (auto it = std::find(windows.begin(), windows.end(), window); it != windows.end()) {
    modal[static_cast<size_t>(it - windows.begin())] = true;
  } else {
    windows.push_back(window);
    modal.push_back(true);
  }
  windowsChanged = true;
  if (focused != window) {
    Event change(kEventChange, window);
    DispatchEvent(&change);
  }
  Event own(kEventChange, window);
  window->DispatchEvent(&own);
  window->Layout();
  if (!FloatRectContains(window->bounds, mousePos.x, mousePos.y)) return;
  HoverWindow(window);
  SendMoveAtPointer(window);
}

void BaseContainer::EraseWindow(Component* window) {
  for (size_t i = windows.size(); i-- > 0;) {
    if (windows[i] != window) continue;
    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(i));
    modal.erase(modal.begin() + static_cast<std::ptrdiff_t>(i));
    windowsChanged = true;
  }
}

void BaseContainer::Remove(Component* component) {
  if (shuttingDown_ || !component) return;
  ForgetChild(component);
  if (!IsWindow(component)) return;
  EraseWindow(component);
  component->parent = nullptr;
}

void BaseContainer::OnChildRemoved(Component* child) {
  Container::OnChildRemoved(child);
  EraseWindow(child);
  deleteList.erase(std::remove(deleteList.begin(), deleteList.end(), child), deleteList.end());
}

void BaseContainer::CloseLater(Component* window) {
  if (window && std::find(deleteList.begin(), deleteList.end(), window) == deleteList.end())
    deleteList.push_back(window);
}

bool BaseContainer::IsWindow(const Component* component) const {
  return std::find(windows.begin(), windows.end(), component) != windows.end();
}

bool BaseContainer::HasVisibleModal() const {
  for (size_t i = 0; i < windows.size(); ++i)
    if (modal[i] && windows[i]->visible) return true;
  return false;
}

Component* BaseContainer::GetComponentAt(float x, float y) {
  for (size_t i = windows.size(); i-- > 0;) {
    Component* window = windows[i];
    if (window->visible && FloatRectContains(window->bounds, x, y))
      return window->GetComponentAt(x - window->bounds.x, y - window->bounds.y);
  }
  return Container::GetComponentAt(x, y);
}

void BaseContainer::Layout() {
  layoutDirty = true;
  Container::Layout();
}

void BaseContainer::SetSize(int width, int height) {
  layoutDirty = true;
  Container::SetSize(width, height);
}

void BaseContainer::AddDrawCallback(const void* key, std::function<void()> callback) {
  RemoveDrawCallback(key);
  if (callback) drawCallbacks.push_back({key, std::move(callback)});
}

void BaseContainer::RemoveDrawCallback(const void* key) {
  drawCallbacks.erase(std::remove_if(drawCallbacks.begin(), drawCallbacks.end(),
                                     [key](const DrawCallback& entry) { return entry.key == key; }),
                      drawCallbacks.end());
}

void BaseContainer::CallAfterDraw(std::function<void()> call) {
  if (call) afterDrawCalls.push_back(std::move(call));
}
