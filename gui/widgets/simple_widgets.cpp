#include "gui/widgets/simple_widgets.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"

namespace {

TFloatRect DrawRect(const Component& component) {
  return {DrawOffset.x, DrawOffset.y, component.bounds.width, component.bounds.height};
}

constexpr float kStaticBoxMargin = 5;

}  // namespace

Bar::Bar(int32_t orientation) : Container("bar") {
  SetSizer(new AlignSizer(orientation));
  baseMinSize.width = minSize.width = 25;
}

StatusBar::StatusBar() : WidgetStyle(this), Container("statusbar") {
  baseMinSize.height = minSize.height = 20 * GetUiScale();
}

void StatusBar::SetText(const std::string& text) {
  statusCache.Invalidate();
  statusText = text;
}

void StatusBar::ClearFields() {
  fieldTexts.clear();
  fieldCaches.clear();
}

void StatusBar::SetFieldText(size_t index, const std::string& text) {
  if (fieldTexts.size() < index + 1) fieldTexts.resize(index + 1);
  while (fieldCaches.size() < fieldTexts.size()) fieldCaches.push_back(std::make_unique<TextCache>());
  fieldTexts[index] = text;
  fieldCaches[index]->Invalidate();
}

void StatusBar::Draw() {
  const TFloatRect rect = DrawRect(*this);
  DrawFace(enabled, false, false, rect);
  if (fillColour != -1 && gRenderer) {
    gRenderer->DrawBox(TRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                             static_cast<int>(rect.height)),
                       static_cast<uint32_t>(fillColour), 1.0f);
  }
  if (!font) return;
  if (fillColour != -1) {
    font->savedColour = font->colour;
    font->colour = 0;
    font->backgroundColour = static_cast<uint32_t>(fillColour);
  }
  statusCache.Draw(font, statusText, rect.x + paddingLeft, rect.y + paddingTop);
}

void StaticBox::CalcMinSize() {
  Container::CalcMinSize();
  ApplyStyle();
  marginLeft = marginRight = marginBottom = kStaticBoxMargin;
  marginTop = static_cast<float>(LineHeight()) + kStaticBoxMargin;
}

void StaticBox::Draw() {
  ApplyStyle();
  if (font && parent) {
    ApplyTextBackground(parent, *font);
    background = static_cast<int32_t>(font->backgroundColour);
  }
  if (font)
    font->DrawText(title, nullptr, true, nullptr, DrawOffset.x, DrawOffset.y - 2 - static_cast<float>(LineHeight()),
                   1.0f);
  Container::Draw();
}

void CssContainer::Draw() {
  DrawFace(enabled, false, false, DrawRect(*this));
  Container::Draw();
}

void CssContainer::CalcMinSize() {
  ApplyStyle();
  if (sizer) sizer->SetBorder(paddingLeft, paddingTop, paddingRight, paddingBottom);
  Container::CalcMinSize();
  if (fixedWidth != -1) minSize.width = static_cast<float>(fixedWidth);
}

void Viewport::Draw() {
  DrawFace(enabled, IsHovered(), false, DrawRect(*this));
  if (paint) paint(this);
}
