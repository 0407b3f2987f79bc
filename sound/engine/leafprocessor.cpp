// The leaf processing, shared by the sound-file and generator buses.
#include "sound/engine/leafprocessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sound/engine/audiobus.h"

namespace soundengine {

namespace {

constexpr float kEngineRate = 44100.0f;
constexpr float kShelfSlope = 0.75f;
// The low-pass and high-pass shelves sit at 500 Hz.
constexpr float kFilterCentreNorm = 500.0f / kEngineRate;
constexpr int kMaxStep = 255 << 12;

/// An amount 0..100 as a shelf gain: 0 gives 1 (off), 100 about 0.005.
float AmountToGain(float amount) {
  const double clamped = amount > 0 ? std::fmin(amount, 101.0) : 0.0;
  return static_cast<float>(1.0 - std::sqrt(clamped * 0.0099009901));
}

}  // namespace

void ResampleLinear(const float* source, int phase, int step, float* dst, int frames) {
  if (step == kPhaseOne && phase == 0) {
    // At the source's own rate every output falls on a source sample.
    std::copy_n(source, frames, dst);
    return;
  }
  constexpr float kFraction = 1.0f / kPhaseOne;
  int index = 0;
  for (int k = 0; k < frames; ++k) {
    const float a = source[index];
    dst[k] = a + (source[index + 1] - a) * (static_cast<float>(phase) * kFraction);
    phase += step;
    index += phase >> 12;
    phase &= kPhaseOne - 1;
  }
}

int LeafProcessor::Prepare(AudioBus& bus) {
  bus.UpdateEffective();
  if (!(bus.pitchFactor >= 0.01f)) bus.pitchFactor = 0.01f;
  const float ratio = bus.pitchFactor * (1.0f / kEngineRate) * static_cast<float>(bus.sampleRate);
  const int step = ratio > 255.0f ? kMaxStep : std::max(1, static_cast<int>(ratio * kPhaseOne + 0.5f));

  const float lowPass = AmountToGain(bus.effectiveLpf);
  const float highPass = AmountToGain(bus.effectiveHpf);
  const BusEq& eq = bus.eq;
  active_[0] = lowPass != 1.0f;
  active_[1] = highPass != 1.0f;
  active_[2] = eq.lowGain != 1.0f;
  active_[3] = eq.mid1Gain != 1.0f;
  active_[4] = eq.mid2Gain != 1.0f;
  active_[5] = eq.highGain != 1.0f;
  // The low-pass is a high shelf that cuts, the high-pass a low shelf that cuts.
  if (active_[0]) SetShelf(0, BiquadKind::HighShelf, lowPass, kFilterCentreNorm);
  if (active_[1]) SetShelf(1, BiquadKind::LowShelf, highPass, kFilterCentreNorm);
  if (active_[2]) SetShelf(2, BiquadKind::LowShelf, std::sqrt(eq.lowGain), eq.lowCutoff / kEngineRate);
  if (active_[3]) SetBand(3, eq.mid1Gain, eq.mid1Center, eq.mid1Width);
  if (active_[4]) SetBand(4, eq.mid2Gain, eq.mid2Center, eq.mid2Width);
  if (active_[5]) SetShelf(5, BiquadKind::HighShelf, std::sqrt(eq.highGain), eq.highCutoff / kEngineRate);
  // A filter that went unstable, or met a broken parameter, starts again from silence.
  for (auto& channel : stages) {
    for (int stage = 0; stage < kStages; ++stage) channel[stage].ClampHistory(stage < 2 ? 1.0f : std::numeric_limits<float>::max());
  }
  return step;
}

void LeafProcessor::SetShelf(int stage, BiquadKind kind, float gain, float centreNorm) {
  const float rcpQ = ShelfRcpQ(gain, kShelfSlope);
  for (auto& channel : stages) channel[stage].SetParams(kind, gain, centreNorm, rcpQ);
}

void LeafProcessor::SetBand(int stage, float gain, float centre, float octaves) {
  const float centreNorm = centre / kEngineRate;
  const float rcpQ = BandRcpQ(centreNorm, octaves);
  for (auto& channel : stages) channel[stage].SetParams(BiquadKind::Peaking, gain, centreNorm, rcpQ);
}

void LeafProcessor::Filter(int channel, float* samples, int count) {
  for (int stage = 0; stage < kStages; ++stage) {
    Biquad& filter = stages[channel][stage];
    if (active_[stage]) filter.Process(samples, count);
    else filter.PassThrough(samples, count);
  }
}

void LeafProcessor::Clear() {
  for (auto& channel : stages)
    for (Biquad& filter : channel) filter.Clear();
}

}  // namespace soundengine
