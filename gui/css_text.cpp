// Selectors and properties written back as sheet text, for the description of a widget's rules.
#include <cstdio>

#include "gui/css_style_sheet.h"

namespace {

// Numbers as C's "%g" and colours as they are written ("#rrggbb", "#rrggbbaa" with alpha), so
// that a description reads like the sheet it came from.
std::string NumberText(double number) {
  char text[32];
  std::snprintf(text, sizeof text, " %gpx", number);
  return text;
}

std::string ColorText(uint32_t color) {
  char text[16];
  const unsigned red = color & 0xff, green = color >> 8 & 0xff, blue = color >> 16 & 0xff, alpha = color >> 24;
  if (alpha == 0)
    std::snprintf(text, sizeof text, " #%02x%02x%02x", red, green, blue);
  else
    std::snprintf(text, sizeof text, " #%02x%02x%02x%02x", red, green, blue, alpha);
  return text;
}

std::string ValueText(const CssValue& value) {
  switch (value.kind) {
    case cvNumber:
      return NumberText(value.number);
    case cvColor:
      return ColorText(value.color);
    case cvSolid:
      return " solid";
    case cvLinearGradient:
      return " linear-gradient()";
    case cvUrl:
      return " url(" + value.text + ")";
    case cvNoRepeat:
      return " no-repeat";
    case cvRepeatX:
      return " repeat-x";
    case cvRepeatY:
      return " repeat-y";
    case cvRepeat:
      return " repeat";
    case cvTransparent:
      return " transparent";
    case cvRaw:
      return value.text;
    default:
      return "";
  }
}

}  // namespace

std::string CssSimpleSelector::ToText() const {
  std::string text = name;
  if (!classText.empty()) text += "." + classText;
  text += CssStateSuffix(state);
  return text;
}

std::string CssProperty::ToText() const {
  std::string text(CssPropertyName(id));
  text += ":";
  for (const CssValue& value : values) text += ValueText(value);
  return text + ";";
}
