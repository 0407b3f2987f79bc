// The style sheet's fixed table of 34 properties and its state words.
#pragma once

#include <string_view>

/// Property ids; 0 is a name outside the table (kept, for instance, as a named colour).
enum CssPropertyId : int {
  cpUnknown = 0,
  cpBackground,
  cpBackgroundImage,
  cpBackgroundRepeat,
  cpBackgroundColor,
  cpBorderTop,
  cpBorderLeft,
  cpBorderBottom,
  cpBorderRight,
  cpBorder,
  cpBorderRadius,
  cpRight,
  cpTop,
  cpLeft,
  cpBottom,
  cpPaddingLeft,
  cpPaddingRight,
  cpPaddingTop,
  cpPaddingBottom,
  cpPadding,
  cpMarginLeft,
  cpMarginRight,
  cpMarginTop,
  cpMarginBottom,
  cpMargin,
  cpWidth,
  cpHeight,
  cpColor,
  cpFontFamily,
  cpFontSize,
  cpOpacity,
  cpNineRect,
  cpLineHeight,
  cpTextBackgroundColor,
  cpMinHeight,
  cpCount  // one past the last id
};

/// The state a selector step asks for; 0 matches every state.
enum CssState : int { csAny = 0, csChecked, csHover, csDown, csDisabled };

/// The first two '-' become '_' before the name is looked up ('text-background-color' is 33).
int CssPropertyIdFromName(std::string_view name);
/// The table's name with underscores, empty for any id outside 1 to 34.
std::string_view CssPropertyName(int id);
/// The word with its first letter upper-cased against "Checked", "Hover", "Down", "Disabled".
int CssStateFromName(std::string_view word);
/// ":checked", ":hover", ":down", ":disabled"; empty for 0 and unknown states.
std::string_view CssStateSuffix(int state);
