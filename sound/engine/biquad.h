// The Audio EQ Cookbook filters of the leaf buses: shelves and peaking bands in direct form I.
#pragma once

namespace soundengine {

enum class BiquadKind { LowShelf, HighShelf, Peaking };

/// 1/Q of a shelf of the given gain and slope.
float ShelfRcpQ(float gain, float slope);
/// 1/Q of a peaking band of the given width in octaves at a normalised centre (Hz / rate).
float BandRcpQ(float centreNorm, float octaves);

class Biquad {
public:
  /// A shelf's gain is the cookbook's A (the shelf reaches its square); a peaking band's A is
  /// the square root of its gain. The gain is floored at 0.00001.
  void SetParams(BiquadKind kind, float gain, float centreNorm, float rcpQ);
  /// Filters in place.
  void Process(float* samples, int count);
  /// What an identity filter leaves in its history after these samples, so that switching the
  /// filter on later continues smoothly.
  void PassThrough(const float* samples, int count);
  /// Output history beyond the limit, or any history that is not finite, restarts from silence.
  void ClampHistory(float limit);
  void Clear();

  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
};

}  // namespace soundengine
