// The small colour routines of the path tessellator: HSV, sRGB and gamma conversion, packing
// and blending.
#pragma once

#include <cstdint>

/// Four floats 0..1.
struct TStrokeColor {
  float r = 0, g = 0, b = 0, a = 0;
};

/// value = max; a black colour has saturation 0 and hue -1; hue in degrees 0..360.
void RgbToHsv(float r, float g, float b, float& hue, float& saturation, float& value);
void HsvToRgb(float hue, float saturation, float value, float& r, float& g, float& b);
uint32_t PackRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
/// Green for 1, blue for 2, red otherwise.
float ColorChannelAt(const TStrokeColor& color, int index);
bool IsUnitValue(double x);
/// t is clamped to 0..1.
TStrokeColor BlendStrokeColor(const TStrokeColor& c1, const TStrokeColor& c2, double t);
/// Mode bit 0: the sRGB curve, else the gamma 2.2 power; in place.
void ToLinearColor(double rgb[3], int mode);
void FromLinearColor(double rgb[3], int mode);
float Max3(float a, float b, float c);
float Min3(float a, float b, float c);
/// ((d - c) a + c b) / d.
double BlendByRatio(double a, double b, double c, double d);
