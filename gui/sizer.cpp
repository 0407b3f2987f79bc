// The defaults of the sizer base and what every kind shares: the room, margins, placing and
// the debug picture.
#include "gui/sizer.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/container.h"
#include "gui/css_skinned_object.h"

#include <cstdio>

namespace {

TRect ToRect(float x, float y, float width, float height) {
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

void DrawMinimumLabel(char kind, FloatSize size, float x, float y) {
  TFreetypeFont* font = GetGuiFont();
  if (!font) return;
  char text[48];
  std::snprintf(text, sizeof text, "%c %d %d", kind, static_cast<int>(size.width), static_cast<int>(size.height));
  font->DrawText(text, nullptr, true, nullptr, x, y, 1.0f);
}

}  // namespace

Component* Sizer::GetNextComponent(Component*) { return nullptr; }

Component* Sizer::GetComponentAfter(Sizer*) { return nullptr; }

void Sizer::Add(Component* component, int32_t, int32_t) {
  if (container && component) container->AppendChild(component);
}

void Sizer::SetBorder(float left, float top, float right, float bottom) {
  borderLeft = left;
  borderTop = top;
  borderRight = right;
  borderBottom = bottom;
}

TFloatRect Sizer::Cell() const {
  if (parent || !container) return rectangle;
  return {0, 0, container->bounds.width, container->bounds.height};
}

TFloatRect Sizer::Area() const {
  const TFloatRect cell = Cell();
  return {cell.x + borderLeft, cell.y + borderTop, cell.width - borderLeft - borderRight,
          cell.height - borderTop - borderBottom};
}

void Sizer::Nest(Sizer* nested) {
  nested->container = container;
  nested->parent = this;
}

void Sizer::PlaceSizer(Sizer* nested, const TFloatRect& cell) {
  nested->rectangle = cell;
  nested->Layout();
}

void Sizer::PlaceComponent(Component* component, const TFloatRect& cell, const SizerMargins& m) {
  component->SetBounds({cell.x + m.left, cell.y + m.top, cell.width - m.left - m.right, cell.height - m.top - m.bottom});
  component->Layout();
}

void Sizer::DrawDebugOutline() {
  if (!parent && container) rectangle = {0, 0, container->bounds.width, container->bounds.height};
  if (gRenderer)
    gRenderer->DrawRectOutline(
        ToRect(DrawOffset.x + rectangle.x, DrawOffset.y + rectangle.y, rectangle.width, rectangle.height), 0xFF, 1.0f);
}

void Sizer::DrawComponentDebug(Component* component) {
  const float dx = component->bounds.x + 1;
  const float dy = component->bounds.y + 1;
  DrawOffset.x += dx;
  DrawOffset.y += dy;
  component->DrawDebug();
  DrawMinimumLabel('c', component->GetMinSize(), DrawOffset.x + 5, DrawOffset.y + 20);
  DrawOffset.x -= dx;
  DrawOffset.y -= dy;
}

void Sizer::DrawNestedDebug(Sizer* nested) {
  const TFloatRect& r = nested->rectangle;
  if (gRenderer)
    gRenderer->DrawBox(ToRect(DrawOffset.x + r.x + 5, DrawOffset.y + r.y + 5, r.width - 10, r.height - 10), 0xFF0000,
                       0.1f);
  nested->DrawDebug();
  DrawMinimumLabel('q', nested->GetMinSize(), DrawOffset.x + r.x + 45, DrawOffset.y + r.y + 5);
}

void Sizer::DrawEntryDebug(Component* component, Sizer* nested) {
  if (nested)
    DrawNestedDebug(nested);
  else
    DrawComponentDebug(component);
}

const CssSkinnedObject* SkinnedPartOf(const Component* component) {
  return dynamic_cast<const CssSkinnedObject*>(component);
}

SizerMargins MarginsOf(const CssSkinnedObject* styled) {
  if (!styled) return {};
  return {styled->marginLeft, styled->marginTop, styled->marginRight, styled->marginBottom};
}

float AddUnlessUnset(float a, float b) { return a == kSizeNotSet || b == kSizeNotSet ? kSizeNotSet : a + b; }

FloatSize MinSizeWithMargins(FloatSize size, const SizerMargins& m) {
  return {AddUnlessUnset(size.width, m.left + m.right), AddUnlessUnset(size.height, m.top + m.bottom)};
}
