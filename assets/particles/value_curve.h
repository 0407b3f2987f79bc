// Piecewise-linear curves of the particles: float values and packed colours over ascending keys.
#pragma once

#include <cstdint>
#include <vector>

struct TValueCurve {
  std::vector<float> values;
  std::vector<float> keys;

  /// 0 when empty, the one value of a single point; below the first key the line through the
  /// first two points goes on, beyond the last key (or for NaN) the last value holds. Equal
  /// keys count as one apart.
  float Evaluate(float x) const;
  /// min(x) + (max(x) - min(x)) × r.
  static float MixMinMax(const TValueCurve& min, const TValueCurve& max, float x, float r) {
    const float low = min.Evaluate(x);
    return low + (max.Evaluate(x) - low) * r;
  }
};

/// Colours packed red in bits 0-7, green 8-15, blue 16-23; the top byte is ignored.
struct TColorCurve {
  std::vector<float> keys;
  std::vector<uint32_t> colors;

  /// As TValueCurve::Evaluate, each channel apart and truncated; 0 in bits 24-31.
  uint32_t Evaluate(float x) const;
};
