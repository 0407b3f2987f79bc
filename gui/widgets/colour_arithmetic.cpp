/*
 * Converts between packed colours, 0..255 components and two HSV scales, leaving the hue
 * arithmetic to the graphics functions of the same name. Those work in degrees and units of 0..1,
 * so the code here mostly rescales. A grey has no hue, and the angle -1 stands for that in both
 * directions.
 */
#include "gui/widgets/colour_arithmetic.h"

#include "graphics/strokecolor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHueScale = 255.0f / 360.0f;

uint32_t PackTruncated(float r, float g, float b) {
  // Clamps first, then truncates: 0.5 becomes 127.5 and is stored as 127.
  auto byte = [](float unit) { return static_cast<uint32_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f); };
  return byte(r) | byte(g) << 8 | byte(b) << 16;
}

}  // namespace

void RgbToHsv(float r, float g, float b, float* h, float* s, float* v) {
  float angle = 0, saturation = 0, value = 0;
  ::RgbToHsv(r / 255.0f, g / 255.0f, b / 255.0f, angle, saturation, value);
  if (saturation == 0) angle = -1;
  *h = angle * kHueScale;
  *s = saturation * 255.0f;
  *v = value * 255.0f;
}

void HsvToRgb(float h, float s, float v, float* r, float* g, float* b) {
  float red = 0, green = 0, blue = 0;
  ::HsvToRgb(s == 0 ? -1.0f : h / kHueScale, s / 255.0f, v / 255.0f, red, green, blue);
  *r = red * 255.0f;
  *g = green * 255.0f;
  *b = blue * 255.0f;
}

uint32_t BlendColors(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float x = static_cast<float>((a >> shift) & 0xFF), y = static_cast<float>((b >> shift) & 0xFF);
    // Blending 100 with 200 at t = 0.25 gives 75 + 50 = 125. The clamp keeps a t outside 0..1 from
    // spilling into the next byte.
    out |= static_cast<uint32_t>(std::clamp(x * (1 - t) + y * t, 0.0f, 255.0f)) << shift;
  }
  return out;
}

uint32_t TColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return PackRgba8(r, g, b, a); }

uint32_t PickerHsvToPacked(float hue, float saturation, float value) {
  // The bar runs against the angle: hue 0.25 is 270 degrees. Saturation 0 takes the grey marker,
  // whatever the hue.
  const float angle = saturation * 255.0f == 0 ? -1.0f : 360.0f - 360.0f * hue;
  float r = 0, g = 0, b = 0;
  ::HsvToRgb(angle, angle == -1.0f ? 0.0f : saturation, value, r, g, b);
  return PackTruncated(r, g, b);
}

PickerHsv PackedToPickerHsv(uint32_t colour) {
  const float r = static_cast<float>(colour & 0xFF) / 255.0f, g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
              b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  PickerHsv out;
  float angle = 0;
  ::RgbToHsv(r, g, b, angle, out.saturation, out.value);
  if (out.saturation == 0) angle = -1;
  out.hue = 1 - angle / 360.0f;
  return out;
}
