// Evaluating the particles' curves.
#include "assets/particles/value_curve.h"

#include <cstddef>

namespace {

/// The segment that x falls on: the points from and from + 1, with x's place t between them.
/// False when x lies beyond the last key (or is NaN), or when the keys run out.
bool FindSegment(const std::vector<float>& keys, size_t count, float x, size_t& from, float& t) {
  for (size_t i = 0; i < count && i < keys.size(); ++i) {
    if (!(keys[i] >= x)) continue;
    from = i == 0 ? 0 : i - 1;
    if (from + 1 >= keys.size()) return false;
    float span = keys[from + 1] - keys[from];
    if (span == 0) span = 1;
    t = (x - keys[from]) / span;
    return true;
  }
  return false;
}

}  // namespace

float TValueCurve::Evaluate(float x) const {
  const size_t n = values.size();
  if (n == 0) return 0.0f;
  if (n == 1) return values[0];
  size_t from = 0;
  float t = 0;
  if (!FindSegment(keys, n, x, from, t)) return values[n - 1];
  return values[from] + (values[from + 1] - values[from]) * t;
}

uint32_t TColorCurve::Evaluate(float x) const {
  const size_t n = colors.size();
  if (n == 0) return 0;
  if (n == 1) return colors[0] & 0xFFFFFF;
  size_t from = 0;
  float t = 0;
  if (!FindSegment(keys, n, x, from, t)) return colors[n - 1] & 0xFFFFFF;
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
