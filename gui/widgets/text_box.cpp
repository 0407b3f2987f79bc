#include "gui/widgets/text_box.h"

#include "base/clock.h"
#include "gui/skin_services.h"
#include "gui/widgets/scroll_pane.h"

#include <algorithm>
#include <cstring>

void TextCursor::OrderSelection() {
  if (selectionStart > selectionEnd) std::swap(selectionStart, selectionEnd);
}

TextBox::TextBox() : WidgetStyle(this), Container("textbox") {
  SetCursorKind(kCursorIBeam);
  RebuildLines();
}

Component* TextBox::GetComponentAt(float x, float y) {
  (void)x;
  (void)y;
  return this;
}

void TextBox::SetText(const std::string& newText) {
  text = newText;
  RebuildLines();
}

void TextBox::SetWordWrap() {
  wordWrap = true;
  RebuildLines();
}

void TextBox::SetWidthChars(int count) { preferredWidth = static_cast<int32_t>(GetUiScale() * static_cast<float>(count)); }

void TextBox::FireTextChanged(int64_t position, int64_t length) {
  TextChange change;
  change.removed = length < 0;
  change.position = static_cast<int32_t>(position);
  change.length = static_cast<int32_t>(length);
  const auto start = static_cast<uint64_t>(std::max<int64_t>(position, 0));
  if (start < text.size()) change.text = text.substr(start, static_cast<uint64_t>(length < 0 ? -length : length));
  for (const auto& handler : textChangedHandlers)
    if (handler) handler(change);
}

void TextBox::AppendText(std::string_view bytes) {
  text.append(bytes);
  appendedSize = text.size();
}

void TextBox::RebuildLines() {
  for (auto& layout : rowLayouts) layout->Clear();
  const bool appended = appendedSize == text.size() && appendedSize != 0 && !wordWrap && !lines.empty() &&
                        lines.back().start <= text.size();
  appendedSize = 0;
  if (!appended) {
    lines.clear();
    rows.clear();
    lastRowOfLine.clear();
    rowOfByte.clear();
    rowOfByte.reserve(text.size());
    IndexRowsFrom(0);
    return;
  }
  // The last line may have grown: its rows go and are indexed again with the new bytes.
  const uint64_t from = lines.back().start;
  const auto lastLine = static_cast<uint32_t>(lines.size() - 1);
  while (!rows.empty() && rows.back().line == lastLine) rows.pop_back();
  lines.pop_back();
  lastRowOfLine.pop_back();
  rowOfByte.resize(std::min<uint64_t>(from, rowOfByte.size()));
  IndexRowsFrom(from);
}

void TextBox::IndexRowsFrom(uint64_t from) {
  const char* s = text.c_str();
  const uint64_t size = text.size();
  // A zero byte inside the text ends a line as the end does; without one, memchr finds the ends.
  const bool hasZero = std::memchr(s + from, 0, size - from) != nullptr;
  const int64_t available =
      static_cast<int64_t>(bounds.width - paddingLeft - static_cast<float>(gutterWidth) - paddingRight);
  uint64_t lineStart = from;
  uint64_t start = from;
  while (start < size && rows.size() <= kMaxRows) {
    uint64_t at = start;
    uint64_t lastBlank = start;
    uint64_t lastMeasured = start;
    int64_t width = 0;
    if (wordWrap) {
      while (s[at] != 0 && s[at] != '\n' && width < available) {
        if (s[at] == ' ' || s[at] == '\t') lastBlank = at;
        const uint64_t length = UTF8CharLength(s + at);
        width += font ? font->MeasureTextWidth(s + at, s + at + length) : 0;
        lastMeasured = at;
        at += length;
      }
    } else {
      const void* newline = hasZero ? nullptr : std::memchr(s + at, '\n', size - at);
      at = hasZero ? at + std::strcspn(s + at, "\n") : newline ? static_cast<uint64_t>(static_cast<const char*>(newline) - s) : size;
    }
    uint64_t breakAt = at;
    if (wordWrap && width > available) breakAt = lastBlank > start ? lastBlank : lastMeasured;
    const bool lineEnds = breakAt >= size || s[breakAt] == '\n' || s[breakAt] == 0;
    const uint64_t next = breakAt >= size ? size : breakAt + (lineEnds ? 1 : UTF8CharLength(s + breakAt));
    const auto rowIndex = static_cast<uint32_t>(rows.size());
    rows.push_back({start, next - start, static_cast<uint32_t>(lines.size())});
    rowOfByte.insert(rowOfByte.end(), next - start, rowIndex);
    if (lineEnds || next >= size) {
      lines.push_back({lineStart, next - lineStart, 0, 0});
      lastRowOfLine.push_back(rowIndex);
      lineStart = next;
    }
    start = next;
  }
  if (text.empty() || (start >= size && text.back() == '\n')) {
    lastRowOfLine.push_back(static_cast<uint32_t>(rows.size()));
    rows.push_back({size, 0, static_cast<uint32_t>(lines.size())});
    lines.push_back({size, 0, 0, 0});
  }
}

namespace {

/// The first entry holding the position, else the last; 0 for none.
template <class TEntry>
size_t EntryAt(const std::vector<TEntry>& entries, uint64_t position) {
  auto it = std::upper_bound(entries.begin(), entries.end(), position,
                             [](uint64_t p, const TEntry& entry) { return p < entry.start; });
  if (it == entries.begin()) return 0;
  const auto index = static_cast<size_t>(it - entries.begin()) - 1;
  // Entries are sorted and back to back, so only the one before the bound can hold it.
  const TEntry& entry = entries[index];
  if (position < entry.start + entry.length) return index;
  return entries.empty() ? 0 : entries.size() - 1;
}

}  // namespace

size_t TextBox::LineAt(uint64_t position) const { return EntryAt(lines, position); }

size_t TextBox::RowAt(uint64_t position) const { return EntryAt(rows, position); }

size_t TextBox::RowOfLine(size_t line) const { return line < lastRowOfLine.size() ? lastRowOfLine[line] : 0; }

bool TextBox::FindRowOfByte(uint64_t position, size_t* row) const {
  if (position >= rowOfByte.size()) return false;
  *row = rowOfByte[position];
  return true;
}

uint64_t TextBox::PositionAt(int x, int y) {
  if (rows.empty() || !font) return 0;
  const int top = noPadding ? 0 : static_cast<int>(paddingTop);
  const int left = (noPadding ? 0 : static_cast<int>(paddingLeft)) + gutterWidth;
  const int localY = std::max(y - top - scrollOffset.y, 0);
  const int pitch = font->lineHeight;
  const size_t row = std::min<size_t>(pitch > 0 ? static_cast<size_t>(localY / pitch) : 0, rows.size() - 1);
  const TextRow& r = rows[row];
  return static_cast<uint64_t>(
      font->FindBreakPosition(text, static_cast<int>(r.start), static_cast<int>(r.length), x - left));
}

void TextBox::SetScrollOffset(int offset) {
  scrollOffset.y = offset;
  if (auto* pane = dynamic_cast<ScrollPane*>(scrollOwner)) pane->ScrollTo(-1, -offset);
}

void TextBox::ScrollToRow(size_t row) {
  const int pitch = font ? font->lineHeight : 0;
  const int height = static_cast<int>(bounds.height);
  const int64_t rowTop = static_cast<int64_t>(row) * pitch;
  const int64_t lowest = (pitch > 0 ? height / pitch : 0) * pitch - (rowTop + 2 * pitch);
  int64_t offset = std::min<int64_t>(scrollOffset.y, lowest);
  offset = std::min<int64_t>(std::max(offset, -rowTop), 0);
  SetScrollOffset(static_cast<int>(offset));
}

void TextBox::ScrollToCaret() {
  size_t row = 0;
  if (FindRowOfByte(carets.front().caret, &row)) ScrollToRow(row);
}

void TextBox::CenterOnRow(size_t row) {
  const int pitch = font ? font->lineHeight : 0;
  const int half = static_cast<int>(bounds.height * 0.5f);
  const int64_t offset = (pitch > 0 ? half / pitch : 0) * pitch - static_cast<int64_t>(row) * pitch;
  SetScrollOffset(static_cast<int>(std::min<int64_t>(offset, 0)));
}

void TextBox::HighlightAll(const std::string& pattern) {
  highlights.clear();
  if (pattern.empty()) return;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1))
    highlights.push_back({at, at + pattern.size(), 0xFF00, 0});
}
