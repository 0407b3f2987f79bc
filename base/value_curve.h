// Piecewise-linear curves over ascending keys, as the sound engine's automation and the
// particles read them.
#pragma once

#include <cstddef>
#include <vector>

/// The segment of ascending keys that x falls on among the first count points: the points from
/// and from + 1, with x's place t between them (equal keys count as one apart). False when x
/// lies beyond the last key, is NaN, or the keys run out.
inline bool FindCurveSegment(const std::vector<float>& keys, size_t count, float x, size_t& from, float& t) {
  for (size_t i = 0; i < count && i < keys.size(); ++i) {
    if (!(keys[i] >= x)) continue;
    from = i == 0 ? 0 : i - 1;
    if (from + 1 >= keys.size()) return false;
    const float span = keys[from + 1] - keys[from];
    t = (x - keys[from]) / (span == 0 ? 1.0f : span);
    return true;
  }
  return false;
}

struct TValueCurve {
  std::vector<float> values;
  std::vector<float> keys;

  /// 0 when empty, the one value of a single point; below the first key the line through the
  /// first two points goes on, beyond the last key (or for NaN) the last value holds. Equal
  /// keys count as one apart.
  float Evaluate(float x) const {
    const size_t n = values.size();
    if (n == 0) return 0.0f;
    if (n == 1) return values[0];
    if (n == 2 && keys.size() >= 2) {
      // The common two-point curve, without the walk: the same segment and the same result.
      if (!(keys[1] >= x)) return values[1];
      const float span = keys[1] - keys[0];
      return values[0] + (values[1] - values[0]) * ((x - keys[0]) / (span == 0 ? 1.0f : span));
    }
    size_t from = 0;
    float t = 0;
    if (!FindCurveSegment(keys, n, x, from, t)) return values[n - 1];
    return values[from] + (values[from + 1] - values[from]) * t;
  }
};
