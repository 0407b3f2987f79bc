// The text box's look: its face, rows, placeholder, blinking caret and selections, and its size.
#include "gui/widgets/text_box.h"

#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/widgets/scroll_pane.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kBlinkPeriodMs = 1000;
constexpr int64_t kBlinkShownMs = 500;

}  // namespace

uint64_t TextBox::DrawnLength(const TextRow& row) const {
  if (row.length <= kMaxDrawnRowBytes) return row.length;
  // Whole characters only, so that the cap never draws part of one.
  uint64_t length = 0;
  for (uint64_t step = 0; length < row.length; length += step) {
    step = UTF8CharLength(text.c_str() + row.start + length);
    if (length + step > kMaxDrawnRowBytes) break;
  }
  return length;
}

void TextBox::VisibleRows(float top, size_t* first, size_t* end) {
  *first = 0;
  *end = rows.size();
  BaseContainer* root = GetRoot();
  const float pitch = font ? static_cast<float>(font->lineHeight) : 0;
  if (!root || root->clipStack.empty() || pitch <= 0) return;
  // Rows outside the clip would draw nothing: a box of many rows costs only its visible ones.
  const TFloatRect& clip = root->clipStack.back();
  const float from = std::floor((clip.y - top) / pitch) - 1;
  const float to = std::ceil((clip.y + clip.height - top) / pitch) + 1;
  *first = from <= 0 ? 0 : std::min(rows.size(), static_cast<size_t>(from));
  *end = to <= 0 ? 0 : std::min(rows.size(), static_cast<size_t>(to));
}

void TextBox::Draw() {
  TooltipHolder::Update();
  if (hasEnabledCondition && enabledCondition) SetEnabled(enabledCondition());
  const bool isEnabled = IsEnabled();
  DrawFace(isEnabled, false, false, {DrawOffset.x, DrawOffset.y, bounds.width, bounds.height});
  if (!font) return;
  PushClip();
  {
    SavedTextColour saved(font);
    if (background != -1) font->backgroundColour = static_cast<uint32_t>(background);
    font->colour = GetTextColor(isEnabled, IsHovered(), false);
    while (rowLayouts.size() < rows.size()) rowLayouts.push_back(std::make_unique<TTextVertexCache>());
    const float x = DrawOffset.x + static_cast<float>(gutterWidth) + paddingLeft;
    const float top = DrawOffset.y + paddingTop + static_cast<float>(scrollOffset.y) + 2;
    const float pitch = static_cast<float>(font->lineHeight);
    size_t first = 0, end = 0;
    VisibleRows(top, &first, &end);
    for (size_t i = first; i < end; ++i) {
      const char* begin = text.c_str() + rows[i].start;
      font->DrawTextRange(begin, begin + DrawnLength(rows[i]), nullptr, 0, rowLayouts[i].get(), true, nullptr, x,
                          top + static_cast<float>(i) * pitch, 1.0f);
    }
    if (!HasFocus() && text.empty())
      font->DrawTextRange(placeholder.c_str(), placeholder.c_str() + placeholder.size(), nullptr, 0, nullptr, true,
                          nullptr, x, DrawOffset.y + paddingTop, 1.0f);
  }
  DrawCaretAndSelection(static_cast<uint32_t>(selectionStyle.textColors[0]));
  if (BaseContainer* root = GetRoot()) root->PopClipRect();
}

void TextBox::DrawCaretAndSelection(uint32_t colour) {
  if (!HasFocus() || !font || !gRenderer) return;
  const int pitch = font->lineHeight;
  const int left = static_cast<int>(DrawOffset.x) + (noPadding ? 0 : static_cast<int>(paddingLeft)) + gutterWidth;
  const int top = static_cast<int>(DrawOffset.y) + (noPadding ? 0 : static_cast<int>(paddingTop)) + scrollOffset.y;
  if (rows.empty()) {
    gRenderer->DrawRectOutline({left, top, 1, pitch}, colour, 1.0f);
    return;
  }
  // The prefix of a row up to a byte, measured on what the row draws.
  const auto prefix = [&](const TextRow& row, uint64_t position) {
    const uint64_t drawn = DrawnLength(row);
    const uint64_t bytes = std::min(position - std::min(position, row.start), drawn);
    return font->GetPrefixWidth(text, static_cast<int>(row.start), static_cast<int>(drawn), static_cast<int>(bytes));
  };
  if (caretBlink.Time() > kBlinkPeriodMs) caretBlink.Start();
  const bool caretShown = IsEnabled() && caretBlink.Time() < kBlinkShownMs;
  for (const TextCursor& cursor : carets) {
    const uint64_t caret = std::min<uint64_t>(cursor.caret, text.size());
    const size_t caretRow = RowAt(caret);
    if (caretShown)
      gRenderer->DrawRectOutline({left + prefix(rows[caretRow], caret), top + static_cast<int>(caretRow) * pitch, 1, pitch},
                                 colour, 1.0f);
    if (!cursor.HasSelection()) continue;
    const uint64_t start = std::min<uint64_t>(std::min(cursor.selectionStart, cursor.selectionEnd), text.size());
    const uint64_t end = std::min<uint64_t>(std::max(cursor.selectionStart, cursor.selectionEnd), text.size());
    const size_t first = RowAt(start);
    const size_t last = RowAt(end);
    size_t shownFirst = 0, shownEnd = 0;
    VisibleRows(static_cast<float>(top), &shownFirst, &shownEnd);
    for (size_t row = std::max(first, shownFirst); row <= last && row < shownEnd; ++row) {
      const int x0 = row == first ? prefix(rows[row], start) : 0;
      const int x1 = prefix(rows[row], row == last ? end : rows[row].start + rows[row].length);
      gRenderer->DrawBox({left + x0, top + static_cast<int>(row) * pitch, x1 - x0, pitch}, colour,
                         selectionStyle.opacity);
    }
  }
}

void TextBox::CalcMinSize() {
  const int pitch = font ? font->lineHeight : 0;
  if (auto* pane = dynamic_cast<ScrollPane*>(scrollOwner)) pane->scrollStep = pitch + lineSpacing;
  Component::Layout();
  selectionStyle.SetParent(this);
  selectionStyle.Layout();
  if (minSizeSet) return;
  const auto width = static_cast<float>(preferredWidth);
  if (!wordWrap) {
    const float height = std::max(static_cast<float>(pitch) + paddingTop + paddingBottom, static_cast<float>(minHeight));
    minSize = baseMinSize = {width, height};
    return;
  }
  minSize = {width, paddingTop + paddingBottom + static_cast<float>(rows.size()) * static_cast<float>(pitch + lineSpacing)};
}

void TextBox::Layout() {
  Component::Layout();
  selectionStyle.SetParent(this);
  selectionStyle.Layout();
  if (wordWrap) RebuildLines();
}
