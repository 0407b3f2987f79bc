#include "script/frontend/autocomplete_data.h"

#include "gui/skin.h"
#include "gui/skin_services.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/text_box.h"
#include "script/frontend/orvex_lang_interface.h"

#include <algorithm>

const char* const* CompletionIconNames(float uiScale) {
  static const char* const kSvg[] = {"autocompl/class.svg", "autocompl/enum.svg",   "autocompl/interface.svg",
                                     "autocompl/local.svg", "autocompl/method.svg", "autocompl/var.svg"};
  static const char* const kPng[] = {"autocompl/class.png", "autocompl/enum.png",   "autocompl/interface.png",
                                     "autocompl/local.png", "autocompl/method.png", "autocompl/var.png"};
  return uiScale > 1.0f ? kSvg : kPng;
}

AutocompleteData::AutocompleteData(OrvexLangInterface* owner)
    : owner(owner), iconNames(CompletionIconNames(GetUiScale())) {}

const char* AutocompleteData::GetText(int64_t row) {
  return row >= 0 && size_t(row) < entries.size() ? entries[size_t(row)].text.c_str() : "";
}

void AutocompleteData::SelectionChanged(const std::vector<int64_t>&) {
  if (!owner || !owner->Host()) return;
  TextBox& editor = owner->Host()->TextPart();
  Event tab(kEventKeyUp, nullptr);
  tab.code = kKeyTab;
  if (!suppressSelection) editor.HandleEvent(&tab);
  editor.FireChangeEvent();
}

const std::string& AutocompleteData::DisplayText(size_t row) {
  CompletionEntry& entry = entries[row];
  if (entry.displayCache.empty()) entry.displayCache = entry.text + " " + entry.detail;
  TTextColorRange& grey = detailColourRanges.front();
  grey.end = entry.displayCache.size();
  grey.start = std::min(entry.text.size() + 1, grey.end);
  return entry.displayCache;
}

void AutocompleteData::DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected,
                               float textX, float textY, TextCache&) {
  if (row < 0 || size_t(row) >= entries.size()) return;
  style.DrawFace(true, hovered, selected, rect);
  const float scale = GetUiScale();
  const int32_t icon = entries[size_t(row)].icon;
  if (gSkin && icon >= kCompletionClass && icon <= kCompletionVar)
    gSkin->DrawIcon(rect.x + 4 * scale, rect.y + style.paddingTop, iconNames[icon], 0xffffff);
  const std::string& shown = DisplayText(size_t(row));
  if (style.font)
    style.font->DrawTextRange(shown.data(), shown.data() + shown.size(), &detailColourRanges, 0, nullptr, true,
                              nullptr, textX + 20 * scale, textY, 1.0f);
}
