#include "gui/widgets/text_box.h"

#include "base/tstring.h"

TextBox::TextBox() : WidgetStyle(this), Component("textbox") { cursorKind = kCursorIBeam; }

void TextBox::SetText(const std::string& newText) {
  if (newText == text) return;
  text = newText;
  textCache.Invalidate();
}

void TextBox::SetMinimumWidth(float width) { minimumWidth = width == kSizeNotSet ? width : width * GetUiScale(); }

void TextBox::Edited() {
  textCache.Invalidate();
  for (const auto& callback : textChangeCallbacks) callback();
}

bool TextBox::HandleEvent(Event* event) {
  if (event->type == kEventLeftDown) {
    FireChangeEvent();
    return true;
  }
  if (!IsEnabled()) return Component::HandleEvent(event);
  if (event->type == kEventTextInput) {
    if (event->code <= 0) return true;
    const wchar_t unit[2] = {static_cast<wchar_t>(event->code), 0};
    text += ToUTF8(TString(unit));
    Edited();
    return true;
  }
  if (event->type == kEventKeyDown && event->code == kKeyBackspace && !text.empty()) {
    // Back to the lead byte of the last character.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    Edited();
    return true;
  }
  return Component::HandleEvent(event);
}

void TextBox::CalcMinSize() {
  ApplyStyle();
  minSize.height = VerticalPadding() + static_cast<float>(LineHeight());
  if (minimumWidth != kSizeNotSet) minSize.width = minimumWidth;
}

void TextBox::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  const bool focus = HasFocus();
  DrawFace(enabled, IsHovered() || focus, false, rect);
  if (!font) return;
  SavedTextColour saved(font);
  font->colour = GetTextColor(enabled, false, false);
  textCache.Draw(font, text, rect.x + paddingLeft, rect.y + paddingTop);
}
