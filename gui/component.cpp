// Component: geometry, flags, callbacks and the defaults of the virtual operations.
#include "gui/component.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/gui_state.h"
#include "gui/skin_services.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

TFloatPoint DrawOffset;

namespace {

BaseContainer* gRoot = nullptr;

constexpr int kBackdropSearchDepth = 6;

Container* AsContainer(Component* component) { return dynamic_cast<Container*>(component); }

// The readable name of the most derived class.
std::string ClassName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : mangled;
}

}  // namespace

std::vector<Component*>& PendingDeletes() {
  static std::vector<Component*> list;
  return list;
}

void SetGlobalRoot(BaseContainer* root) { gRoot = root; }
BaseContainer* GetGlobalRoot() { return gRoot; }

bool FloatRectContains(const TFloatRect& rect, float x, float y) {
  return x >= rect.x && y >= rect.y && x <= rect.x + rect.width && y <= rect.y + rect.height;
}

TFloatRect IntersectFloatRects(const TFloatRect& a, const TFloatRect& b) {
  TFloatRect result;
  result.x = std::max(a.x, b.x);
  result.y = std::max(a.y, b.y);
  result.width = std::min(a.x + a.width, b.x + b.width) - result.x;
  result.height = std::min(a.y + a.height, b.y + b.height) - result.y;
  if (result.width <= 0 || result.height <= 0) result.width = result.height = 0;
  return result;
}

TFloatRect InflateFloatRect(const TFloatRect& rect, float n) {
  return {rect.x - n, rect.y - n, rect.width + 2 * n, rect.height + 2 * n};
}

TFloatRect ExtendFloatRect(const TFloatRect& rect, TPoint point) {
  TFloatRect result = rect;
  const float px = static_cast<float>(point.x);
  const float py = static_cast<float>(point.y);
  if (px < result.x) {
    result.width += result.x - px;
    result.x = px;
  } else if (px > result.x + result.width) {
    result.width = px - result.x;
  }
  if (py < result.y) {
    result.height += result.y - py;
    result.y = py;
  } else if (py > result.y + result.height) {
    result.height = py - result.y;
  }
  return result;
}

Component::Component(const char* styleClass) : styleClass(styleClass ? styleClass : "") {}

Component::~Component() {
  if (parent) parent->OnChildRemoved(this);
  // Deleted some other way (with its parent, say) it must not be deleted again.
  std::vector<Component*>& pending = PendingDeletes();
  pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

bool Component::HandleEvent(Event* event) {
  // By index: a callback may add further callbacks.
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i].eventType != -1 && handlers[i].eventType != event->type) continue;
    if (handlers[i].callback(event)) return true;
  }
  return false;
}

void Component::Layout() {
  if (auto* styled = dynamic_cast<StyledObject*>(this)) styled->ApplyStyle();
}

void Component::ResetStyle() {
  if (auto* styled = dynamic_cast<StyledObject*>(this)) styled->ClearFaces();
}

void Component::LocalToGlobal(int* x, int* y) {
  *x = static_cast<int>(static_cast<float>(*x) + bounds.x);
  *y = static_cast<int>(static_cast<float>(*y) + bounds.y);
  if (parent) parent->LocalToGlobal(x, y);
}

void Component::GetStyleClasses(std::vector<std::string>& classes) {
  if (parent) parent->GetStyleClasses(classes);
  classes.push_back(styleClass);
}

int32_t Component::GetCursor(CustomCursor** custom) {
  *custom = customCursor;
  return cursorKind;
}

void Component::PushClipRect(TFloatRect rect) {
  if (!parent) return;
  rect.x += bounds.x;
  rect.y += bounds.y;
  parent->PushClipRect(rect);
}

Component* Component::GetComponentAt(float, float) { return this; }

BaseContainer* Component::GetRoot() { return parent ? parent->GetRoot() : gRoot; }

void Component::RequestLayout() {
  layoutDirty = true;
  if (BaseContainer* root = GetRoot(); root && root != this) root->RequestLayout();
}

void Component::DrawDebug() { DrawDebugFrame(ClassName(*this)); }

void Component::DrawDebugFrame(const std::string& text) {
  if (gRenderer)
    gRenderer->DrawRectOutline(TRect(static_cast<int>(DrawOffset.x), static_cast<int>(DrawOffset.y),
                                     static_cast<int>(bounds.width - 2), static_cast<int>(bounds.height - 2)),
                               0x00FFFF, 0.7f);
  if (TFreetypeFont* font = GetGuiFont())
    font->DrawText(text, nullptr, true, nullptr, DrawOffset.x + 5, DrawOffset.y + 5, 1.0f);
}

void Component::AddHandler(int32_t eventType, Callback callback) {
  if (!callback) return;
  handlers.push_back({eventType, std::move(callback)});
}

void Component::SetPosition(int x, int y) {
  bounds.x = static_cast<float>(x);
  bounds.y = static_cast<float>(y);
}

void Component::SetMinSize(float width, float height) {
  minSizeSet = true;
  const float scale = GetUiScale();
  minSize.width = width == kSizeNotSet ? width : width * scale;
  minSize.height = height == kSizeNotSet ? height : height * scale;
}

void Component::SetCursor(CustomCursor* cursor) {
  customCursor = cursor;
  cursorKind = kCursorCustom;
}

bool Component::IsEnabled() const {
  for (const Component* c = this; c; c = c->parent)
    if (!c->enabled) return false;
  return true;
}

Component* Component::ParentHovered() const {
  Container* container = AsContainer(parent);
  return container ? container->hovered : nullptr;
}

Component* Component::ParentFocused() const {
  Container* container = AsContainer(parent);
  return container ? container->focused : nullptr;
}

Component* Component::ParentCapture() const {
  Container* container = AsContainer(parent);
  return container ? container->capture : nullptr;
}

bool Component::IsHovered() const { return parent && ParentHovered() == this; }
bool Component::HasFocus() const { return parent && ParentFocused() == this; }
bool Component::HasCapture() const { return parent && ParentCapture() == this; }

void Component::FireChangeEvent() {
  if (parent && ParentFocused() != this) {
    Event toParent(kEventChange, this);
    parent->DispatchEvent(&toParent);
  }
  Event own(kEventChange, this);
  DispatchEvent(&own);
}

void Component::CaptureMouse() {
  if (!parent) return;
  Event event(kEventCaptureMouse, this);
  parent->DispatchEvent(&event);
}

void Component::ReleaseMouse() {
  if (!parent) return;
  Event event(kEventReleaseMouse, this);
  parent->DispatchEvent(&event);
}

void Component::PushClip() {
  if (parent) parent->PushClipRect(bounds);
}

void Component::DeleteLater() {
  // The root deletes the others; it would delete itself while it handles the event.
  if (this == static_cast<Component*>(gRoot)) return;
  std::vector<Component*>& list = PendingDeletes();
  // Twice in the list would be deleted twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ApplyTextBackground(Component* component, TFreetypeFont& font) {
  for (int i = 0; component && i < kBackdropSearchDepth; ++i, component = component->parent) {
    const auto* styled = dynamic_cast<const StyledObject*>(component);
    if (!styled || styled->GetResolvedBackground() == -1) continue;
    font.backgroundColour = static_cast<uint32_t>(styled->GetResolvedBackground());
    return;
  }
}
