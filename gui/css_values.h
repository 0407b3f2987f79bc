// Declaration values of the style sheet and the grammar that reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum CssValueKind : int {
  cvNumber = 0,
  cvColor,
  cvSolid,
  cvLinearGradient,
  cvUrl,
  cvNoRepeat,
  cvRepeatX,
  cvRepeatY,
  cvRepeat,
  cvNone,
  cvTransparent,
  cvRaw,
};

struct CssValue {
  int kind = cvNumber;
  double number = 0;
  /// Red in the low byte, then green, blue and the alpha byte (0 when written without alpha).
  uint32_t color = 0;
  std::string text;              // Url's path, Raw's text
  std::vector<CssValue> nested;  // LinearGradient's arguments

  bool operator==(const CssValue&) const = default;
};

using CssValueList = std::vector<CssValue>;

/// The values of one declaration's text (after its ':', up to its ';').
CssValueList CssParseValues(std::string_view text);
/// '#rgb', '#rrggbb' or '#rrggbbaa' packed with red in the low byte; false for other lengths.
bool CssParseHexColor(std::string_view token, uint32_t* color);
