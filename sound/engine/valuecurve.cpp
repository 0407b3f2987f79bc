// Evaluating a value curve.
#include "sound/engine/valuecurve.h"

#include <algorithm>

namespace soundengine {

// Finds the first key at or above x and interpolates on the segment ending there; an x below the
// first key extends the first segment's line, and one beyond the last key gives the last value.
float TValueCurve::Evaluate(float x) const {
  const size_t n = values.size();
  if (n == 0) return 0.0f;
  if (n == 1) return values[0];
  const size_t count = std::min(n, keys.size());
  for (size_t i = 0; i < count; ++i) {
    if (!(keys[i] >= x)) continue;
    const size_t from = i == 0 ? 0 : i - 1;
    if (from + 1 >= keys.size()) break;
    float span = keys[from + 1] - keys[from];
    if (span == 0) span = 1;
    const float t = (x - keys[from]) / span;
    return values[from] + (values[from + 1] - values[from]) * t;
  }
  return values[n - 1];
}

}  // namespace soundengine
