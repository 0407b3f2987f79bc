/*
 * Converts stroke colours between RGB, HSV, linear and packed forms and mixes them. The functions
 * share no state. HsvToRgb undoes RgbToHsv, and a round trip through the two linear-colour
 * functions needs the same mode both ways.
 */
#include "graphics/strokecolor.h"

#include <algorithm>
#include <cmath>

void RgbToHsv(float r, float g, float b, float& hue, float& saturation, float& value) {
  const float max = Max3(r, g, b), min = Min3(r, g, b), delta = max - min;
  value = max;
  // Black returns before the division by max. HsvToRgb does not read the hue of -1, because
  // saturation 0 returns first there.
  if (max == 0) {
    saturation = 0;
    hue = -1;
    return;
  }
  saturation = delta / max;
  if (delta == 0) {
    hue = 0;
    return;
  }
  if (max == r)
    hue = (g - b) / delta;
  else if (max == g)
    hue = 2 + (b - r) / delta;
  else
    hue = 4 + (r - g) / delta;
  hue *= 60;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, then -30, then 330.
  if (hue < 0) hue += 360;
}

void HsvToRgb(float hue, float saturation, float value, float& r, float& g, float& b) {
  if (saturation == 0) {
    r = g = b = value;
    return;
  }
  // A hue of 360 is red again, not the start of a seventh sector.
  float h = std::fmod(hue, 360.0f);
  if (h < 0) h += 360;
  h /= 60;
  // A hue of 210 gives h = 3.5, so sector 3 and f = 0.5.
  const float sector = std::floor(h), f = h - sector;
  const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  switch (static_cast<int>(sector)) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
  }
}

uint32_t PackRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // The unsigned factors keep a high alpha from overflowing int. Red lands in the lowest byte: (1,
  // 2, 3, 4) gives 0x04030201.
  return r + g * 256u + b * 65536u + a * 16777216u;
}

float ColorChannelAt(const TStrokeColor& color, int index) {
  return index == 1 ? color.g : index == 2 ? color.b : color.r;
}

bool IsUnitValue(double x) { return x >= 0 && x <= 1; }

TStrokeColor BlendStrokeColor(const TStrokeColor& c1, const TStrokeColor& c2, double t) {
  const float u = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return {c1.r * (1 - u) + c2.r * u, c1.g * (1 - u) + c2.g * u, c1.b * (1 - u) + c2.b * u, c1.a * (1 - u) + c2.a * u};
}

void ToLinearColor(double rgb[3], int mode) {
  for (int i = 0; i < 3; ++i) {
    const double c = rgb[i];
    if (mode & 1)
      rgb[i] = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    else
      rgb[i] = std::pow(c, 2.2);
  }
}

void FromLinearColor(double rgb[3], int mode) {
  for (int i = 0; i < 3; ++i) {
    const double c = rgb[i];
    if (mode & 1)
      rgb[i] = c > 0.0031308 ? 1.055 * std::pow(c, 1 / 2.4) - 0.055 : 12.92 * c;
    else
      rgb[i] = std::pow(c, 1 / 2.2);
  }
}

float Max3(float a, float b, float c) { return std::max(a, std::max(b, c)); }
float Min3(float a, float b, float c) { return std::min(a, std::min(b, c)); }

// d must not be 0. With a = 10, b = 20, c = 1 and d = 4 the result is 12.5.
double BlendByRatio(double a, double b, double c, double d) { return ((d - c) * a + c * b) / d; }
