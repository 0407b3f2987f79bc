// The property table and the state words.
#include "gui/css_properties.h"

#include <string>

namespace {

// Translates property names and state words to enum values and back by linear search over fixed
// tables. The enum value is the table index, so each table must keep the order of CssPropertyId or
// CssState. Slot 0 stays empty for the unknown or unrestricted value, and the searches start at 1,
// so an empty name falls through to it.
constexpr std::string_view kPropertyNames[cpCount] = {
    "",
    "background",
    "background_image",
    "background_repeat",
    "background_color",
    "border_top",
    "border_left",
    "border_bottom",
    "border_right",
    "border",
    "border_radius",
    "right",
    "top",
    "left",
    "bottom",
    "padding_left",
    "padding_right",
    "padding_top",
    "padding_bottom",
    "padding",
    "margin_left",
    "margin_right",
    "margin_top",
    "margin_bottom",
    "margin",
    "width",
    "height",
    "color",
    "font_family",
    "font_size",
    "opacity",
    "ninerect",
    "line_height",
    "text_background_color",
    "min_height",
};

constexpr std::string_view kStateWords[] = {"", "Checked", "Hover", "Down", "Disabled"};
constexpr std::string_view kStateSuffixes[] = {"", ":checked", ":hover", ":down", ":disabled"};

}  // namespace

int CssPropertyIdFromName(std::string_view name) {
  std::string key(name);
  // Only '-' counts towards the two, so "font_family" passes unchanged. A name with a third dash
  // keeps that one and finds no entry.
  for (int dashes = 0, i = 0; dashes < 2 && i < static_cast<int>(key.size()); ++i)
    if (key[i] == '-') {
      key[i] = '_';
      ++dashes;
    }
  for (int id = 1; id < cpCount; ++id)
    if (kPropertyNames[id] == key) return id;
  return cpUnknown;
}

std::string_view CssPropertyName(int id) { return id > 0 && id < cpCount ? kPropertyNames[id] : ""; }

int CssStateFromName(std::string_view word) {
  std::string key(word);
  // Only the first letter is raised: "hover" finds csHover, while "HOVER" finds nothing and yields
  // csAny, which restricts nothing.
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  for (int state = csChecked; state <= csDisabled; ++state)
    if (kStateWords[state] == key) return state;
  return csAny;
}

std::string_view CssStateSuffix(int state) { return state > 0 && state <= csDisabled ? kStateSuffixes[state] : ""; }
