// A piecewise-linear float curve, values and ascending keys at the same indices.
#pragma once

#include <vector>

namespace soundengine {

struct TValueCurve {
  std::vector<float> values;
  std::vector<float> keys;

  /// 0 when empty, the one value of a single point; below the first key the line through the
  /// first two points goes on, above the last key (or for NaN) the last value holds.
  float Evaluate(float x) const;
};

}  // namespace soundengine
