// The toolkit's colour arithmetic on packed colours (red in the lowest byte) and on the 0..255
// HSV scale the colour picker and the skins share.
#pragma once

#include <cstdint>

/// r, g, b in 0..255 to h, s, v on 0..255 scales (h = angle × 255/360); a grey gets
/// h = -255/360.
void RgbToHsv(float r, float g, float b, float* h, float* s, float* v);
/// h, s, v on the 0..255 scales of RgbToHsv to r, g, b in 0..255; s 0 gives the grey of v.
void HsvToRgb(float h, float s, float v, float* r, float* g, float* b);
/// Each of the four bytes trunc(a × (1 - t) + b × t).
uint32_t BlendColors(uint32_t a, uint32_t b, float t);
uint32_t TColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/// The picker's HSV: hue 0 (top of the bar) to 1, angle 360 - 360 × hue; saturation and value
/// 0..1. Packed with alpha 0.
uint32_t PickerHsvToPacked(float hue, float saturation, float value);
struct PickerHsv {
  float hue = 0;
  float saturation = 0;
  float value = 1;
};
/// A grey (or black) has hue 1 + 1/360: its angle counts as -1.
PickerHsv PackedToPickerHsv(uint32_t colour);
