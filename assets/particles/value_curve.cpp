// Evaluating the particles' colour curves.
#include "assets/particles/value_curve.h"

uint32_t TColorCurve::Evaluate(float x) const {
  const size_t n = colors.size();
  if (n == 0) return 0;
  if (n == 1) return colors[0] & 0xFFFFFF;
  size_t from = 0;
  float t = 0;
  if (!FindCurveSegment(keys, n, x, from, t)) return colors[n - 1] & 0xFFFFFF;
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const float c0 = static_cast<float>((colors[from] >> shift) & 0xFF);
    const float c1 = static_cast<float>((colors[from + 1] >> shift) & 0xFF);
    const float channel = c0 + (c1 - c0) * t;
    // Extrapolation below the first key can leave the byte's range.
    const uint32_t byte = channel > 0 ? (channel < 255 ? static_cast<uint32_t>(channel) : 255) : 0;
    result |= byte << shift;
  }
  return result;
}
