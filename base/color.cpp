// The blend of packed colours.
#include "base/color.h"

uint32_t LerpColor(uint32_t a, uint32_t b, float t) {
  // Outside 0..1 a channel would leave 0..255 and spill into its neighbour.
  if (!(t >= 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF);
    const float cb = static_cast<float>((b >> shift) & 0xFF);
    result += static_cast<uint32_t>(ca * t + cb * (1.0f - t)) << shift;
  }
  return result;
}
