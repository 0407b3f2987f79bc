/*
 * Shows a text as lines on a styled face and reports clicks. SetText and Layout rebuild the line
 * offsets, CalcMinSize turns the number of lines into a height, and Draw paints them through
 * lineCaches. Lines can only be built once the widget has a width, so until a layout has run the
 * height counts a single line.
 */
#include "gui/widgets/label.h"

#include "assets/fonts/freetypefont.h"

#include <algorithm>

Label::Label(const std::string& text, const char* styleClass)
    : WidgetStyle(this), Component(styleClass), text(text) {
  baseMinSize = {10, static_cast<float>(LineHeight())};
  minSize = {static_cast<float>(TextWidth(text)), kSizeNotSet};
  RebuildLines();
}

void Label::SetText(const std::string& newText) {
  text = newText;
  RebuildLines();
  if (!minSizeSet) minSize = {static_cast<float>(TextWidth(text)), static_cast<float>(LineHeight())};
}

void Label::SetFixedWidth(int n) { fixedWidth = static_cast<int32_t>(GetUiScale() * static_cast<float>(n)); }

void Label::SetEnabledQuery(std::function<bool()> query) {
  enabledQuery = std::move(query);
  hasEnabledQuery = static_cast<bool>(enabledQuery);
}

// Layout calls this again once there is a width. ApplyStyle comes before the measuring because
// font and paddings decide where lines break, and the caches are invalidated because they hold the
// previous text.
void Label::RebuildLines() {
  if (bounds.width == 0) return;
  ApplyStyle();
  for (auto& cache : lineCaches) cache->Invalidate();
  const int available = static_cast<int>(bounds.width - paddingLeft - paddingRight);
  lines = BreakTextLines(text, wrap ? available : kNoWrap, MeasureInFont());
}

void Label::CalcMinSize() {
  if (minSizeSet) return;
  ApplyStyle();
  const size_t lineCount = std::max<size_t>(1, lines.size());
  minSize.height = VerticalPadding() + static_cast<float>(LinePitch()) * static_cast<float>(lineCount);
  // A fixedWidth of -1 means none was set; the whole text is then measured as one unwrapped line.
  const float textWidth = fixedWidth != -1 ? static_cast<float>(fixedWidth) : static_cast<float>(TextWidth(text));
  minSize.width = textWidth + HorizontalPadding();
}

void Label::Draw() {
  TooltipHolder::Update();
  if (hasEnabledQuery) SetEnabled(enabledQuery());
  ApplyStyle();
  if (parent && font) ApplyTextBackground(parent, *font);
  // Only a label with click callbacks takes the hover look.
  const bool hot = !clickCallbacks.empty() && IsHovered();
  DrawFace(enabled, hot, false, {DrawOffset.x, DrawOffset.y, bounds.width, bounds.height});
  DrawGlyphFace({DrawOffset.x, DrawOffset.y, bounds.width, bounds.height}, false);
  if (font) {
    font->savedColour = font->colour;
    font->colour = GetTextColor(enabled, hot, false);
  }
  DrawCachedLines(font, text, lines, lineCaches, DrawOffset.x + paddingLeft, DrawOffset.y + paddingTop,
                  static_cast<float>(LinePitch()));
}

bool Label::HandleEvent(Event* event) {
  if (event->IsMouseEvent() && !TooltipHolder::HandleEvent(event)) return true;
  if (event->type == kEventLeftUp)
    for (const auto& callback : clickCallbacks) callback();
  return true;
}
