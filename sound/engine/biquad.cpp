// Cookbook coefficients in double precision, run in single precision.
#include "sound/engine/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundengine {

// Computes biquad coefficients from gain, centre and width, and runs them over blocks in place.
// ShelfRcpQ and BandRcpQ give the rcpQ that SetParams scales into alpha; at slope 1 the shelf
// value is sqrt(2) for any gain. SetParams replaces coefficients only, so the last two inputs and
// outputs carry across a parameter change. Process and PassThrough both advance that history, so a
// block goes through one or the other.
float ShelfRcpQ(float gain, float slope) {
  const double a = std::max(gain, 0.00001f);
  return static_cast<float>(std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0));
}

// The centre must lie strictly between 0 and 0.5, because sin(w0) is the divisor. At low centres
// w0 / sin(w0) is near 1, so one octave gives 2 * sinh(0.3466) = 0.707, a Q of about 1.41.
float BandRcpQ(float centreNorm, float octaves) {
  const double w0 = 2.0 * std::numbers::pi * centreNorm;
  return static_cast<float>(2.0 * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / std::sin(w0)));
}

void Biquad::SetParams(BiquadKind kind, float gain, float centreNorm, float rcpQ) {
  // std::max keeps a NaN gain, so that a broken parameter shows as NaN history (and is reset).
  const double g = std::max(gain, 0.00001f);
  const double w0 = 2.0 * std::numbers::pi * centreNorm;
  const double cosW0 = std::cos(w0);
  const double alpha = std::sin(w0) / 2.0 * rcpQ;
  double b[3] = {1, 0, 0}, a[3] = {1, 0, 0};
  switch (kind) {
    case BiquadKind::HighShelf: {
      const double s = 2.0 * std::sqrt(g) * alpha;
      b[0] = g * ((g + 1) + (g - 1) * cosW0 + s);
      b[1] = -2 * g * ((g - 1) + (g + 1) * cosW0);
      b[2] = g * ((g + 1) + (g - 1) * cosW0 - s);
      a[0] = (g + 1) - (g - 1) * cosW0 + s;
      a[1] = 2 * ((g - 1) - (g + 1) * cosW0);
      a[2] = (g + 1) - (g - 1) * cosW0 - s;
      break;
    }
    case BiquadKind::LowShelf: {
      const double s = 2.0 * std::sqrt(g) * alpha;
      b[0] = g * ((g + 1) - (g - 1) * cosW0 + s);
      b[1] = 2 * g * ((g - 1) - (g + 1) * cosW0);
      b[2] = g * ((g + 1) - (g - 1) * cosW0 - s);
      a[0] = (g + 1) + (g - 1) * cosW0 + s;
      a[1] = -2 * ((g - 1) + (g + 1) * cosW0);
      a[2] = (g + 1) + (g - 1) * cosW0 - s;
      break;
    }
    case BiquadKind::Peaking: {
      // Here g is the band's whole gain: at the centre the response is (alpha * root) / (alpha /
      // root) = g, so 4 gives 4, while a shelf given 2 reaches 4.
      const double root = std::sqrt(g);
      b[0] = 1 + alpha * root;
      b[1] = -2 * cosW0;
      b[2] = 1 - alpha * root;
      a[0] = 1 + alpha / root;
      a[1] = -2 * cosW0;
      a[2] = 1 - alpha / root;
      break;
    }
  }
  // Dividing by a[0] makes the leading feedback coefficient 1, which is why Process has no a0
  // term.
  b0_ = static_cast<float>(b[0] / a[0]);
  b1_ = static_cast<float>(b[1] / a[0]);
  b2_ = static_cast<float>(b[2] / a[0]);
  a1_ = static_cast<float>(a[1] / a[0]);
  a2_ = static_cast<float>(a[2] / a[0]);
}

void Biquad::Process(float* samples, int count) {
  // The state in locals: the samples could alias the members, which would keep them in memory.
  const float b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
  float hx1 = x1, hx2 = x2, hy1 = y1, hy2 = y2;
  for (int i = 0; i < count; ++i) {
    const float x = samples[i];
    const float y = b0 * x + b1 * hx1 + b2 * hx2 - a1 * hy1 - a2 * hy2;
    hx2 = hx1;
    hx1 = x;
    hy2 = hy1;
    hy1 = y;
    samples[i] = y;
  }
  x1 = hx1;
  x2 = hx2;
  y1 = hy1;
  y2 = hy2;
}

// Input and output history become equal, as if y = x had run. A single sample shifts the older one
// along first; a count of 0 changes nothing.
void Biquad::PassThrough(const float* samples, int count) {
  if (count >= 2) {
    x2 = y2 = samples[count - 2];
    x1 = y1 = samples[count - 1];
  } else if (count == 1) {
    x2 = x1;
    y2 = y1;
    x1 = y1 = samples[0];
  }
}

void Biquad::ClampHistory(float limit) {
  for (float* x : {&x1, &x2})
    if (!std::isfinite(*x)) *x = 0;
  // The negated comparison also catches NaN, for which <= is false.
  for (float* y : {&y1, &y2})
    if (!(std::fabs(*y) <= limit)) *y = 0;
}

void Biquad::Clear() { x1 = x2 = y1 = y2 = 0; }

}  // namespace soundengine
