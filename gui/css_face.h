// What a widget draws for one state: the resolved style properties turned into fields once,
// and the drawing of background colour or gradient, picture and borders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "gui/css_style_sheet.h"

class TPictureIO;

constexpr uint32_t kNoCssColor = 0xffffffff;
constexpr int kCssOffsetUnset = -90000;

struct CssGradientStop {
  uint32_t color = 0;
  float position = 0;
};

class CssFace {
public:
  CssFace();
  virtual ~CssFace();
  CssFace(const CssFace&) = delete;
  CssFace& operator=(const CssFace&) = delete;

  /// Into a rectangle of screen pixels; loads the picture at the first draw.
  virtual void Draw(const TFloatRect& rect);
  /// The rectangle the face occupies inside the outer one.
  TFloatRect PlaceRect(const TFloatRect& outer) const;
  bool HasOffsets() const;

  float nineLeft = 0, nineTop = 0, nineRight = 0, nineBottom = 0;
  std::string imagePath;
  bool repeat = false;
  std::vector<CssGradientStop> stops;  ///< none, or the two of a gradient
  uint32_t borderLeft = kNoCssColor, borderRight = kNoCssColor, borderBottom = kNoCssColor,
           borderTop = kNoCssColor;
  uint32_t backgroundColor = kNoCssColor;
  uint32_t textColor = kNoCssColor;
  int right = kCssOffsetUnset, left = kCssOffsetUnset, top = kCssOffsetUnset, bottom = kCssOffsetUnset;
  uint32_t textBackgroundColor = kNoCssColor;
  int width = -1, height = -1;  ///< -1 unset
  float opacity = 1.0f;
  std::string fontFamily;
  double fontSize = -1.0;  ///< -1 unset

private:
  /// False when there is no picture to draw.
  bool EnsurePicture();
  void DrawBackground(const TRect& box);
  void DrawPicture(const TFloatRect& outer, const TFloatRect& placed);
  void DrawTiled(const TFloatRect& placed);
  void DrawBorders(const TFloatRect& placed);

  std::unique_ptr<TPictureIO> picture_;
};

/// A face from resolved properties; scaleSize multiplies width and height by the UI scale
/// once more (the glyph face's).
std::unique_ptr<CssFace> MakeCssFace(const CssPropertyList& properties, bool scaleSize);
/// The first Color value's colour, or kNoCssColor.
uint32_t CssFirstColor(const CssValueList& values);
/// Per byte, the sum of both bytes each halved.
uint32_t BlendColorsHalf(uint32_t a, uint32_t b);
