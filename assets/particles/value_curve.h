// The particles' curves: a value between two curves, and packed colours over ascending keys.
#pragma once

#include "base/value_curve.h"

#include <cstdint>
#include <vector>

/// min(x) + (max(x) - min(x)) × r.
inline float MixCurves(const TValueCurve& min, const TValueCurve& max, float x, float r) {
  const float low = min.Evaluate(x);
  return low + (max.Evaluate(x) - low) * r;
}

/// Colours packed red in bits 0-7, green 8-15, blue 16-23; the top byte is ignored.
struct TColorCurve {
  std::vector<float> keys;
  std::vector<uint32_t> colors;

  /// As TValueCurve::Evaluate, each channel apart and truncated; 0 in bits 24-31.
  uint32_t Evaluate(float x) const;
};
