// What both leaf kinds do to their source frames: resampling by pitch with a 12-bit phase,
// the low-pass and high-pass shelves, and the four EQ stages.
#pragma once

#include "sound/engine/biquad.h"

namespace soundengine {

class AudioBus;

/// One output frame advances this many 1/4096ths of a source frame.
constexpr int kPhaseOne = 4096;

/// Steps 0..4095 on from phase through frames outputs; dst[k] interpolates source[i], source[i+1].
/// The source must hold ((phase + step * (frames - 1)) >> 12) + 2 samples.
void ResampleLinear(const float* source, int phase, int step, float* dst, int frames);

class LeafProcessor {
public:
  static constexpr int kMaxChannels = 2;
  /// The bus's parameters in force for the next block: calls UpdateEffective, raises a pitch
  /// factor below 0.01, and returns the resampling step for the bus's sample rate.
  int Prepare(AudioBus& bus);
  /// Filters one channel's resampled block in place through the lp/hp pair and the EQ.
  void Filter(int channel, float* samples, int count);
  /// Back to silence, as at the start of a stream.
  void Clear();

  /// Stage order: low-pass, high-pass, EQ low shelf, first band, second band, high shelf.
  static constexpr int kStages = 6;
  Biquad stages[kMaxChannels][kStages];

private:
  void SetShelf(int stage, BiquadKind kind, float gain, float centreNorm);
  void SetBand(int stage, float gain, float centre, float octaves);

  bool active_[kStages] = {};
};

}  // namespace soundengine
