// The size an SVG document declares on its root element, read without parsing the rest: a
// vast document is refused before anything is rasterised.
#pragma once

#include <string_view>

struct TSvgSize {
  /// In pixels at 96 DPI; 0 where the document leaves the side to its shapes' bounds.
  double width = 0;
  double height = 0;
};

/// The root element's width and height, else its view box's, with the rasteriser's units (px,
/// pt, pc, mm, cm, in; em, ex and percentages are 0). False when there is no root element.
bool ReadSvgDeclaredSize(std::string_view text, TSvgSize& size);
