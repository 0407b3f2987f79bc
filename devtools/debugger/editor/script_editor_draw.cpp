// The script editor's look: background and frame, then row by row the line backgrounds,
// indicators, line numbers and coloured text; carets, highlights, marker icons, the completion
// pop-up and the call tip. All under the style lock, so a styling pass shows whole.
#include "devtools/debugger/editor/script_editor.h"

#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/skin.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint32_t kFrameColour = 0x111111;
constexpr uint32_t kLineNumberColour = 0xAAAAAA;
constexpr uint32_t kCallTipColour = 0xFFCC88;
constexpr uint32_t kNoColour = 0xFFFFFFFF;
constexpr int kPopupWidth = 310;
constexpr size_t kPopupEntries = 5;
constexpr int kUnderlineHeight = 4;
constexpr int kMarkerLeft = 5;
constexpr int kMarkerReach = 20;
constexpr float kHighlightOpacity = 0.6f;

/// "9" becomes "10", "199" becomes "200".
void IncrementDecimal(std::string& number) {
  for (size_t i = number.size(); i-- > 0;) {
    if (number[i] != '9') {
      ++number[i];
      return;
    }
    number[i] = '0';
  }
  number.insert(number.begin(), '1');
}

// Lowers byte by byte, so the length and the byte offsets stay as they were. The cast to unsigned
// char is needed because std::tolower is undefined for negative values other than EOF, which bytes
// from 0x80 up would be where char is signed.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

/// Code points walked from a row's first byte as the font walks them, so that byte offsets
/// become the character indices of its colour ranges.
class CharacterCounter {
public:
  CharacterCounter(const char* begin, const char* end)
      : base_(reinterpret_cast<const unsigned char*>(begin)), pos_(base_), end_(reinterpret_cast<const unsigned char*>(end)) {}
  /// Characters that start before the byte offset from the row's start.
  size_t CharactersBefore(uint64_t offset) {
    // Offsets past the row's end are clamped to it. The walk goes forward only and keeps its
    // count, so offsets have to be asked for in rising order; a smaller one than before just
    // returns the count reached so far. In "aéb" the offset 3 gives 2, as é takes two bytes.
    const unsigned char* target = base_ + std::min<uint64_t>(offset, static_cast<uint64_t>(end_ - base_));
    while (pos_ < target) {
      const unsigned char lead = *pos_++;
      if (lead >= 0x80) DecodeUTF8Sequence(lead, pos_, end_);
      ++count_;
    }
    return count_;
  }

private:
  const unsigned char* base_;
  const unsigned char* pos_;
  const unsigned char* end_;
  size_t count_ = 0;
};

}  // namespace

// Matches without regard to case in two passes over the list: first the entries that begin with
// the typed text, then those that hold it further in. With "on" typed, "OnUse" comes before
// "Function" whatever their order in the list; within a pass the list's order stays. Nothing
// typed, or a lone dot, gives the first entries unfiltered.
std::vector<std::string> ChooseCompletions(const std::vector<std::string>& completions, const std::string& typed) {
  if (typed.empty() || typed == ".")
    return {completions.begin(), completions.begin() + static_cast<std::ptrdiff_t>(std::min(completions.size(), kPopupEntries))};
  const std::string wanted = Folded(typed);
  std::vector<std::string> chosen;
  for (bool prefix : {true, false})
    for (const std::string& entry : completions) {
      // Checked before each entry, so the second pass adds nothing once the prefix matches have
      // filled the pop-up.
      if (chosen.size() == kPopupEntries) return chosen;
      if (entry.empty()) continue;
      const size_t at = Folded(entry).find(wanted);
      // The comparison with prefix splits the matches between the passes, so an entry is never
      // chosen in both.
      if (at != std::string::npos && (at == 0) == prefix) chosen.push_back(entry);
    }
  return chosen;
}

// Pixel distance from the row's left edge to a byte position. Positions at or before the row's
// start give 0 and those past its drawn part give the drawn width, so callers may pass the end of
// a range that runs on into later rows.
int ScriptEditor::RowPrefixWidth(size_t row, uint64_t position) {
  const TextRow& r = rows[row];
  const uint64_t drawnEnd = r.start + DrawnLength(r);
  const uint64_t end = std::min(position, drawnEnd);
  if (end <= r.start) return 0;
  return font->MeasureTextWidth(text.data() + r.start, text.data() + end);
}

// Holds the style lock for the whole draw and brings rows and outline up to date first, since the
// passes below index into them. Later passes paint over earlier ones: highlights lie over text and
// carets, the completion pop-up over everything else. The clip pushed here is popped at the end
// even when there is no font or renderer.
void ScriptEditor::Draw() {
  TMutexLocker lock(&EditorStyleLock());
  // A zoom of another editor reloaded the shared font: rows and gutter follow its new size.
  if (fontGeneration_ != CodeFontGeneration()) RebuildLines();
  if (outlineStale_) UpdateOutline();
  PushClip();
  const uint32_t background = GetColor("background");
  const uint32_t foreground = GetColor("foreground");
  const TRect frame(static_cast<int>(DrawOffset.x), static_cast<int>(DrawOffset.y), static_cast<int>(bounds.width),
                    static_cast<int>(bounds.height));
  if (gRenderer) {
    gRenderer->DrawBox(frame, background, 1.0f);
    gRenderer->DrawRectOutline(frame, kFrameColour, 1.0f);
  }
  if (font && gRenderer) {
    font->colour = foreground;
    // With kNoColour as the background the font keeps the background colour it had.
    if (background != kNoColour) font->backgroundColour = background;
    DrawRows(foreground);
    DrawCaretAndSelection(GetColor("caret"));
    Container::Draw();
    DrawHighlights();
    DrawMarkers();
    DrawCompletions();
  }
  if (BaseContainer* root = GetRoot()) root->PopClipRect();
}

// One walk over the rows with three cursors that move forward only: line, indicator and run. This
// avoids a search per row, but relies on rows, lines, indicators and style runs being in text
// order. Rows above the view are still walked, because line and number have to be counted through
// them.
void ScriptEditor::DrawRows(uint32_t foreground) {
  const int ox = static_cast<int>(DrawOffset.x);
  const int oy = static_cast<int>(DrawOffset.y);
  const int width = static_cast<int>(bounds.width);
  const int height = static_cast<int>(bounds.height);
  const int pitch = font->lineHeight;
  const int g = gutterWidth;
  const int digit = font->GetTextWidth("0");
  while (rowLayouts.size() < rows.size()) rowLayouts.push_back(std::make_unique<TTextVertexCache>());
  // Kept as text and counted up in place. It is raised before it is first drawn, so the first line
  // shows 1.
  std::string number = "0";
  size_t line = 0;
  bool inLine = false;
  size_t indicator = 0;
  size_t run = 0;
  int y = scrollOffset.y + 2;
  for (size_t r = 0; r < rows.size(); ++r, y += pitch) {
    const TextRow& row = rows[r];
    const uint64_t rowEnd = row.start + row.length;
    // A wrapped line has several rows, and only its first gets a number. With a line at 0 of
    // length 10, a row starting at 6 still belongs to it, while one starting at 10 or later begins
    // the next line.
    const bool startsLine = !inLine || (line < lines.size() && row.start >= lines[line].start + lines[line].length);
    if (startsLine) {
      IncrementDecimal(number);
      if (inLine) ++line;
      inLine = true;
    }
    if (y <= -pitch) {
      // Passes over indicators that lie wholly inside this hidden row. One that reaches into the
      // next row stays current, as its rest may be visible.
      while (indicator < indicators.size() && indicators[indicator].start >= row.start && indicators[indicator].end <= rowEnd)
        ++indicator;
      continue;
    }
    if (y >= height) break;
    const int top = oy + y;
    if (line < lines.size() && lines[line].flag)
      gRenderer->DrawBox({ox + g, top, width - g, pitch}, lines[line].colour, 1.0f);
    // Draws the part of each indicator that falls in this row. One left over from hidden rows has
    // its end before its start after clipping, gets no width and is passed over.
    for (; indicator < indicators.size() && indicators[indicator].start <= rowEnd; ++indicator) {
      const EditorIndicator& mark = indicators[indicator];
      const uint64_t from = std::max(mark.start, row.start);
      const uint64_t to = std::min(rowEnd, mark.end);
      const int x0 = to > from ? RowPrefixWidth(r, from) : 0;
      const int x1 = to > from ? RowPrefixWidth(r, to) : 0;
      if (x1 > x0) {
        const TRect box = mark.underline ? TRect(ox + g + x0, top + pitch - kUnderlineHeight, x1 - x0, kUnderlineHeight)
                                         : TRect(ox + g + x0, top, x1 - x0, pitch);
        gRenderer->DrawBox(box, mark.colour, 1.0f);
      }
      // Still current for the next row.
      if (mark.end > rowEnd) break;
    }
    if (startsLine) {
      font->colour = kLineNumberColour;
      const int digits = static_cast<int>(number.size());
      // Right-aligned with one digit's width left free before the text: with digits 8 pixels wide,
      // "123" starts 32 pixels left of the gutter's edge and ends 8 before it.
      font->DrawText(number, nullptr, true, nullptr, static_cast<float>(ox + g - (digits + 1) * digit),
                     static_cast<float>(top), 1.0f);
    }
    const uint64_t drawn = DrawnLength(row);
    const char* begin = text.data() + row.start;
    rowRanges_.clear();
    while (run < styleRuns.size() && styleRuns[run].end <= row.start) ++run;
    CharacterCounter counter(begin, begin + drawn);
    size_t covered = 0;
    // Looks ahead with its own index and leaves run where it is, so a style run that spans several
    // rows is found again for the next one.
    for (size_t k = run; k < styleRuns.size() && styleRuns[k].start < row.start + drawn; ++k) {
      const StyleRun& styled = styleRuns[k];
      if (styled.end <= row.start) continue;
      // Where runs overlap, the earlier one keeps its characters: after a drawn range 0 to 5, a
      // run from 3 to 8 colours only 5 to 8.
      const size_t from = std::max(covered, counter.CharactersBefore(std::max(styled.start, row.start) - row.start));
      const size_t to = counter.CharactersBefore(std::min(styled.end, row.start + drawn) - row.start);
      // Glyphs in the text's own colour, and a run going on in the same colour, need no draw
      // of their own.
      if (to <= from || styled.colour == foreground) continue;
      if (!rowRanges_.empty() && rowRanges_.back().end == from && rowRanges_.back().colour == styled.colour)
        rowRanges_.back().end = to;
      else
        rowRanges_.push_back({from, to, styled.colour, false});
      covered = to;
    }
    font->colour = foreground;
    // Ranges count characters from the row's start, which is why the byte offsets were converted.
    // The vertex cache belongs to the row's index and outlives this draw.
    font->DrawTextRange(begin, begin + drawn, rowRanges_.empty() ? nullptr : &rowRanges_, 0, rowLayouts[r].get(), true,
                        nullptr, static_cast<float>(ox + g), static_cast<float>(top), 1.0f);
  }
}

// Blends one box per row over the finished text. The first row starts at the highlight's start,
// the last stops at its end, and rows between are covered from the left edge to the end of their
// text.
void ScriptEditor::DrawHighlights() {
  const int ox = static_cast<int>(DrawOffset.x) + gutterWidth;
  const int oy = static_cast<int>(DrawOffset.y) + scrollOffset.y;
  const int pitch = font->lineHeight;
  if (pitch <= 0 || rows.empty()) return;
  // Skips rows scrolled out above, less one for a partly visible row: an offset of -100 with a
  // pitch of 20 starts at row 4. The early return on a pitch of 0 protects this division.
  const size_t firstShown = static_cast<size_t>(std::max(-scrollOffset.y / pitch - 1, 0));
  for (const TextHighlight& highlight : highlights) {
    if (highlight.start == highlight.end) continue;
    const size_t first = RowAt(highlight.start);
    const size_t last = RowAt(highlight.end);
    for (size_t row = std::max(first, firstShown); row <= last && row < rows.size(); ++row) {
      const int y = static_cast<int>(row) * pitch;
      if (y + scrollOffset.y >= static_cast<int>(bounds.height)) break;
      const int x0 = row == first ? RowPrefixWidth(row, highlight.start) : 0;
      const int x1 = RowPrefixWidth(row, row == last ? highlight.end : rows[row].start + rows[row].length);
      gRenderer->DrawBox({ox + x0, oy + y, x1 - x0, pitch}, highlight.colour, kHighlightOpacity);
    }
  }
}

void ScriptEditor::DrawMarkers() {
  if (!gSkin) return;
  const int height = static_cast<int>(bounds.height);
  for (const LineMarker& marker : markers) {
    const int row = static_cast<int>(RowOfLine(marker.line));
    const int y = row * font->lineHeight + scrollOffset.y;
    // The margin lets an icon that reaches over the top or bottom edge still be drawn.
    if (y < -kMarkerReach || y > height + kMarkerReach) continue;
    for (const std::string* icon : {&marker.icon1, &marker.icon2})
      if (!icon->empty())
        gSkin->DrawIcon(DrawOffset.x + kMarkerLeft, DrawOffset.y + static_cast<float>(y), *icon, 0xFFFFFF);
  }
}

// Hangs the pop-up and the call tip from the first caret, just under its row, so carets must hold
// at least one entry. The call tip is drawn last and at the same place, so it covers the pop-up's
// first row when both are shown.
void ScriptEditor::DrawCompletions() {
  if (completions.empty() && callTip.empty()) return;
  // The caret is held inside the text before it is used to look up a row.
  const uint64_t caret = std::min<uint64_t>(carets.front().caret, text.size());
  const size_t row = RowAt(caret);
  const int pitch = font->lineHeight;
  const int x = static_cast<int>(DrawOffset.x) + gutterWidth + RowPrefixWidth(row, caret);
  const int below = static_cast<int>(DrawOffset.y) + scrollOffset.y + (static_cast<int>(row) + 1) * pitch;
  const std::vector<std::string> chosen = ChooseCompletions(completions, completionTyped);
  if (!chosen.empty()) {
    gRenderer->DrawBox({x, below, kPopupWidth, pitch * static_cast<int>(chosen.size())}, GetColor("autocompletebg"), 1.0f);
    font->colour = GetColor("autocompletefg");
    for (size_t j = 0; j < chosen.size(); ++j)
      font->DrawText(chosen[j], nullptr, true, nullptr, static_cast<float>(x),
                     static_cast<float>(below + static_cast<int>(j) * pitch), 1.0f);
  }
  if (callTip.empty()) return;
  gRenderer->DrawBox({x, below, font->GetTextWidth(callTip) + 10, pitch}, kCallTipColour, 1.0f);
  font->DrawText(callTip, nullptr, true, nullptr, static_cast<float>(x), static_cast<float>(below), 1.0f);
}
