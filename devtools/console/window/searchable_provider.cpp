/*
 * Filters named objects by a search text and draws the rows that pass. SetObjects fills objects
 * and matchRanges together, so that an index means the same row in both; DrawRow takes the ranges
 * from there to mark the matches, and DrawRowExtra adds a condition's icons or a value's figure.
 * The filter ignores case but the marked ranges are exact, so a row can be listed with nothing
 * marked. SelectionChanged hands the chosen object to the listeners, through which the pages
 * react.
 */
#include "devtools/console/window/searchable_provider.h"

#include "assets/fonts/freetypefont.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "devtools/console/window/console_providers.h"
#include "graphics/renderer.h"
#include "gui/widgets/colour_arithmetic.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/text_box.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kCurrentRowColour = 0x6666FF;
constexpr uint32_t kMatchColour = 0x001EE5;
constexpr float kMatchAlpha = 0.5f;
constexpr float kNumberInset = 50;
constexpr float kTextInset = 10;

// The C library's tolower, on the byte as an unsigned value: a byte of 0x80 or above is no
// negative argument.
char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Without a font the width is 0, in keeping with DrawBytes, which then draws nothing.
int Width(TFreetypeFont* font, std::string_view text) {
  return font ? font->MeasureTextWidth(text.data(), text.data() + text.size()) : 0;
}

void DrawBytes(TFreetypeFont* font, std::string_view text, float x, float y) {
  if (font) font->DrawTextRange(text.data(), text.data() + text.size(), nullptr, 0, nullptr, true, nullptr, x, y, 1.0f);
}

}  // namespace

bool ContainsFolded(std::string_view name, std::string_view search) {
  // An empty search matches every name; this is how SetObjects lists everything when it has no
  // box.
  if (search.empty()) return true;
  if (search.size() > name.size()) return false;
  // Adding on the left avoids an unsigned subtraction. For "BC" in "abc" the starts 0 and 1 are
  // tried, and 1 matches.
  for (size_t start = 0; start + search.size() <= name.size(); ++start) {
    size_t i = 0;
    while (i < search.size() && Fold(name[start + i]) == Fold(search[i])) ++i;
    if (i == search.size()) return true;
  }
  return false;
}

std::vector<MatchRange> FindMatchRanges(std::string_view name, std::string_view search) {
  std::vector<MatchRange> ranges;
  if (search.empty()) return ranges;
  // The next search starts one byte on, not after the match, so overlaps are found: "aa" in "aaaa"
  // occurs at 0, 1 and 2 and gives the one range {0, 4}. Occurrences that merely touch stay apart:
  // "ab" in "abab" gives {0, 2} and {2, 4}.
  for (size_t at = name.find(search); at != std::string_view::npos; at = name.find(search, at + 1)) {
    const auto start = static_cast<int64_t>(at);
    const int64_t end = start + static_cast<int64_t>(search.size());
    // Each byte is drawn once: an occurrence that overlaps the last one extends it.
    if (!ranges.empty() && start < ranges.back().end) ranges.back().end = end;
    else ranges.push_back({start, end});
  }
  return ranges;
}

std::string ValueNumberText(int32_t valueInt, float valueFloat) {
  const float fraction = std::fabs(valueFloat - std::trunc(valueFloat));
  // A zero integer takes the float's sign only when decimals follow, so "-0" never appears alone:
  // 0 with -0.5 gives "-0.50".
  const bool negative = valueInt < 0 || (valueInt == 0 && valueFloat < 0 && fraction > 0.01f);
  std::string text = negative ? "-" : "";
  // Widened first, because the lowest int32_t has no positive counterpart in 32 bits.
  text += std::to_string(std::llabs(static_cast<long long>(valueInt)));
  if (fraction > 0.01f) {
    text += '.';
    // The digits are cut off, not rounded, and only the fraction comes from the float: 7 with 1.25
    // gives "7.25".
    text += static_cast<char>('0' + static_cast<int>(fraction * 10) % 10);
    text += static_cast<char>('0' + static_cast<int>(fraction * 100) % 10);
  }
  return text;
}

void SearchableQelObjProvider::SetObjects(const TQelObjList& list, TextBox* box) {
  if (owner) owner->InvalidateRows(-1);
  objects.clear();
  matchRanges.clear();
  const std::string search = box ? box->GetText() : std::string();
  for (TQuenvalineObject* object : list) {
    TQelObjRef handle(object);
    const std::string_view name = handle.GetName().CStr();
    if (!ContainsFolded(name, search)) continue;
    // Both vectors grow together, and a name that fails the filter enters neither. The handle is
    // moved last, after the name read through it has been used.
    matchRanges.push_back(FindMatchRanges(name, search));
    objects.push_back(std::move(handle));
  }
}

void SearchableQelObjProvider::SelectionChanged(const std::vector<int64_t>& selection) {
  TQelObjRef chosen;
  // Only the size of the selection is used; the row itself comes from the owner and is checked
  // against the present row count.
  if (selection.size() == 1 && owner) {
    const int64_t row = owner->GetSelection();
    if (row >= 0 && row < GetCount()) chosen = objects[static_cast<size_t>(row)];
  }
  for (const std::function<void(TQelObjRef)>& listener : selectionListeners)
    if (listener) listener(chosen);
}

void SearchableQelObjProvider::DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered,
                                       bool selected, float textX, float textY, TextCache& cache) {
  style.DrawFace(true, hovered, selected, rect);
  TFreetypeFont* font = style.font;
  if (!font) return;
  ApplyTextBackground(&style, *font);
  // The font is reached through the style and outlasts this row, so its colour is saved here and
  // put back at the end; otherwise the current row's colour would carry over.
  const uint32_t colour = font->colour;
  const uint32_t background = font->backgroundColour;
  if (row == currentRow) font->colour = kCurrentRowColour;
  const std::string_view name = GetText(row);
  // A row listed without a marked match has an empty entry: the loop does nothing and the whole
  // name is drawn after it. The text cache serves only rows that have no entry.
  if (row >= 0 && static_cast<size_t>(row) < matchRanges.size()) {
    int64_t pos = 0;
    float w = 0;
    const int64_t length = static_cast<int64_t>(name.size());
    for (const MatchRange& range : matchRanges[static_cast<size_t>(row)]) {
      // Clamping keeps each piece inside the name and behind the one before, as substr needs: {3,
      // 9} on a name of six bytes becomes {3, 6}.
      const int64_t start = std::clamp<int64_t>(range.start, pos, length);
      const int64_t end = std::clamp<int64_t>(range.end, start, length);
      if (start > pos) {
        const std::string_view before = name.substr(static_cast<size_t>(pos), static_cast<size_t>(start - pos));
        DrawBytes(font, before, textX + w, textY);
        w += static_cast<float>(Width(font, before));
      }
      const std::string_view match = name.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
      const int matchWidth = Width(font, match);
      // The box goes first, so that the text lies on top of it.
      if (gRenderer)
        gRenderer->DrawBox(TRect(static_cast<int>(textX + w), static_cast<int>(rect.y), matchWidth,
                                 static_cast<int>(rect.height)),
                           kMatchColour, kMatchAlpha);
      // The box has changed what lies behind the text, so the font's background becomes the match
      // colour mixed with the row's own, for this piece only.
      const uint32_t blended = BlendColors(kMatchColour, background, kMatchAlpha);
      if (blended != 0xffffffff) font->backgroundColour = blended;
      DrawBytes(font, match, textX + w, textY);
      font->backgroundColour = background;
      w += static_cast<float>(matchWidth);
      pos = end;
    }
    if (pos < length) DrawBytes(font, name.substr(static_cast<size_t>(pos)), textX + w, textY);
  } else {
    cache.Draw(font, name.data(), name.data() + name.size(), textX, textY);
  }
  font->colour = colour;
}

void SearchableQelObjProvider::DrawValue(const TQelObjRef& value, const ItemStyle& style, const TFloatRect& rect) {
  TFreetypeFont* font = style.font;
  if (!font) return;
  // Text ends 10 before the right edge, while a number starts 50 before it. With the edge at 300,
  // a text 60 wide starts at 230 and a number at 250.
  const float right = static_cast<float>(static_cast<int>(rect.x + rect.width));
  const float y = style.paddingTop + rect.y;
  const std::string_view text = value.GetStringRaw(fValueString).CStr();
  if (!text.empty()) {
    DrawBytes(font, text, right - static_cast<float>(Width(font, text)) - kTextInset, y);
    return;
  }
  const std::string number =
      value.GetBool(fValueRandom) ? std::string("R") : ValueNumberText(value.GetInt(fValueInt), value.GetFloat(fValueFloat));
  DrawBytes(font, number, right - kNumberInset, y);
}

void SearchableQelObjProvider::DrawRowExtra(int64_t row, ItemStyle& style, bool, bool, const TFloatRect& rect) {
  if (row < 0 || row >= GetCount()) return;
  const TQelObjRef& object = objects[static_cast<size_t>(row)];
  const int32_t table = object.GetKey().tableId;
  if (table == eConditions) {
    if (owner) owner->paddingLeft = kIconRowPadding;
    // A variable condition shows its stored flag. Any other is evaluated each time its row is
    // drawn, and gets the linked icon as well.
    if (object.GetBool(fConditionIsVariable)) {
      DrawRowIcon(object.GetBool(fConditionValue) ? "condition-true.png" : "condition-false.png", style, rect);
      return;
    }
    DrawRowIcon(TConditionRef(object).Evaluate() ? "condition-true.png" : "condition-false.png", style, rect);
    DrawRowIcon("condition-linked.png", style, rect);
  } else if (table == eValues) {
    DrawValue(object, style, rect);
  }
}
