/*
 * Draws, measures and handles the mouse for a push button, a check box and a radio button. All
 * three resolve their style before measuring, draw the face first and the caption over it, and
 * draw no caption without a font. The button and the radio button keep their caption's geometry in
 * a cache, which has to be invalidated whenever the text changes; the check box lays its text out
 * on each draw. Clicks take effect when the left button is released, and the registered callbacks
 * then run in order.
 */
#include "gui/widgets/buttons.h"

#include "assets/fonts/freetypefont.h"

namespace {

// The position comes from DrawOffset and only the size from bounds, so the result is meaningful
// only while the component is being drawn.
TFloatRect DrawRect(const Component& component) {
  return {DrawOffset.x, DrawOffset.y, component.bounds.width, component.bounds.height};
}

/// The minimum size of a caption inside the paddings.
FloatSize CaptionSize(const WidgetStyle& style, const std::string& caption) {
  return {style.HorizontalPadding() + static_cast<float>(style.TextWidth(caption)),
          style.VerticalPadding() + static_cast<float>(style.LineHeight())};
}

}  // namespace

Button::Button(const std::string& text) : WidgetStyle(this), Component("button") {
  SetText(text);
  // A provisional height, which CalcMinSize replaces unless minSizeSet is true.
  minSize.height = 30;
}

void Button::SetText(const std::string& text) {
  // The cache does not compare texts: while valid it would go on showing the old caption.
  captionCache.Invalidate();
  // Drops one leading '&' from texts of three or more characters: "&Open" becomes "Open", while
  // "&" and "&a" stay as they are.
  caption = text.size() > 2 && text[0] == '&' ? text.substr(1) : text;
}

void Button::SetEnableCondition(std::function<bool()> condition) {
  enableCondition = std::move(condition);
  hasEnableCondition = static_cast<bool>(enableCondition);
}

void Button::Draw() {
  TooltipHolder::Update();
  // Evaluated before the face and the text colour are chosen, as both depend on enabled.
  if (hasEnableCondition) SetEnabled(enableCondition());
  const TFloatRect rect = DrawRect(*this);
  const bool hot = IsHovered();
  DrawFace(enabled, hot, false, rect);
  if (!font) return;
  ApplyTextBackground(this, *font);
  font->colour = GetTextColor(enabled, hot, false);
  // Centres the caption: with rect.x 10, a width of 100 and a text 40 wide, x is 10 + 50 - 20 =
  // 40.
  const float x = rect.x + rect.width / 2 - static_cast<float>(TextWidth(caption) / 2);
  const float y = rect.y + rect.height / 2 - static_cast<float>(LineHeight() / 2);
  captionCache.Draw(font, caption, x, y);
}

void Button::CalcMinSize() {
  // A minimum size that was set explicitly wins over the measured one.
  if (minSizeSet) return;
  ApplyStyle();
  minSize = CaptionSize(*this, caption);
}

bool Button::HandleEvent(Event* event) {
  // Relies on the mouse events from move to leave being contiguous in the event enumeration.
  if (event->type >= kEventMouseMove && event->type <= kEventMouseLeave) TooltipHolder::HandleEvent(event);
  if (IsEnabled() && event->type == kEventLeftUp) {
    for (const auto& callback : clickCallbacks) callback();
    return true;
  }
  // Also reached by a click on a disabled button, which runs no callbacks.
  return Component::HandleEvent(event);
}

CheckBox::CheckBox() : CheckBox(std::string()) {}

CheckBox::CheckBox(const std::string& text) : WidgetStyle(this), Component("checkbox"), caption(text) {
  minSize.height = 30;
}

void CheckBox::Draw() {
  TooltipHolder::Update();
  const TFloatRect rect = DrawRect(*this);
  const bool hot = IsHovered();
  // The left padding doubles as the width of the square, and the face looks hovered only there:
  // with paddingLeft 24, a mouse x of 23 counts and 24 does not. The text colour follows the whole
  // widget.
  DrawFace(enabled, hot && static_cast<float>(lastMouseX) < paddingLeft, false, rect);
  if (checked) DrawGlyphFace(rect, false);
  if (!font) return;
  if (parent) ApplyTextBackground(parent, *font);
  SavedTextColour saved(font);
  font->colour = GetTextColor(enabled, hot, false);
  font->DrawText(caption, nullptr, true, nullptr, rect.x + paddingLeft, rect.y + paddingTop, 1.0f);
}

void CheckBox::CalcMinSize() {
  ApplyStyle();
  minSize = baseMinSize = CaptionSize(*this, caption);
}

bool CheckBox::HandleEvent(Event* event) {
  // The hit test below needs the resolved paddingLeft, and an event may come before the first
  // draw.
  ApplyStyle();
  if (event->type >= kEventMouseMove && event->type <= kEventMouseLeave && !TooltipHolder::HandleEvent(event)) {
    lastMouseX = event->x;
    return true;
  }
  const bool onSquare = static_cast<float>(event->x) < paddingLeft;
  switch (event->type) {
    case kEventLeftDown:
      if (IsEnabled() && onSquare) pressed = true;
      RequestLayout();
      break;
    case kEventLeftUp:
      if (!IsEnabled() || !onSquare) break;
      pressed = false;
      // Flipped before the callbacks run, so that they receive the new state.
      checked = !checked;
      for (const auto& callback : toggleCallbacks) callback(checked);
      RequestLayout();
      break;
    case kEventMouseMove:
      lastMouseX = event->x;
      break;
    case kEventMouseEnter:
    case kEventMouseLeave:
      RequestLayout();
      pressed = false;
      break;
    default:
      break;
  }
  return true;
}

RadioButton::RadioButton(const std::string& text) : Component("option"), WidgetStyle(this), caption(text) {
  minSize.height = 20;
}

void RadioButton::SetText(const std::string& text) {
  captionCache.Invalidate();
  caption = text;
}

void RadioButton::Draw() {
  TooltipHolder::Update();
  const TFloatRect rect = DrawRect(*this);
  const bool hot = IsHovered();
  DrawFace(enabled, hot, false, rect);
  if (checked) DrawGlyphFace(rect, false);
  if (!font) return;
  if (parent) ApplyTextBackground(parent, *font);
  SavedTextColour saved(font);
  font->colour = GetTextColor(enabled, hot, false);
  captionCache.Draw(font, caption, rect.x + paddingLeft, rect.y + paddingTop);
}

void RadioButton::CalcMinSize() {
  if (minSizeSet) return;
  ApplyStyle();
  minSize = baseMinSize = CaptionSize(*this, caption);
}

bool RadioButton::HandleEvent(Event* event) {
  if (event->type >= kEventMouseMove && event->type <= kEventMouseLeave) TooltipHolder::HandleEvent(event);
  if (event->type == kEventLeftUp && IsEnabled()) {
    // A click only switches the option on; clicking a checked one leaves it checked and runs the
    // callbacks again. Other options are not cleared here.
    checked = true;
    for (const auto& callback : clickCallbacks) callback(true);
  }
  // The event is reported as not handled even after a click, unlike in Button and CheckBox.
  return false;
}
