// The common members of every bus and how they combine down the tree.
#include "sound/engine/audiobus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace soundengine {

namespace {

// log2 of a semitone ratio of five decimals (1.05946), not 1/12.
constexpr float kSemitoneLog2 = 0.083329506f;
constexpr double kSemitoneLog2Double = 0.0833295410347324;
// Counts floats, not frames, so interleaved stereo ramps over 64 frames.
constexpr int kRampFloats = 128;

}  // namespace

AudioBus::~AudioBus() = default;

// Reads the parent's values already in force, so the parent must have run this first in the same
// pass. Filter amounts do not add up: the larger one wins, so 30 under a parent at 50 gives 50.
void AudioBus::UpdateEffective() {
  effectiveHpf = hpf;
  effectiveLpf = lpf;
  // Decibels to a linear factor: 0 dB gives 1.0, -20 dB gives 0.1.
  gain = static_cast<float>(std::pow(10.0, volume * 0.05));
  // A mixer takes precedence over a parent.
  if (mixer) {
    effectiveLpf = std::max(mixer->lpf, lpf);
    effectiveHpf = std::max(mixer->hpf, hpf);
    pitchFactor = std::exp2((mixer->pitch + pitch) * kSemitoneLog2);
    eq = mixer->eq;
  } else if (parent) {
    effectiveLpf = std::max(parent->effectiveLpf, lpf);
    effectiveHpf = std::max(parent->effectiveHpf, hpf);
    pitchFactor = std::exp2(pitch * kSemitoneLog2) * parent->pitchFactor;
    eq = parent->eq;
  } else {
    pitchFactor = static_cast<float>(std::exp2(pitch * kSemitoneLog2Double));
  }
}

void AudioBus::AddChild(std::unique_ptr<AudioBus> child) {
  if (child) child->parent = this;
  children.push_back(std::move(child));
}

// Clones are appended to whatever children this bus already has. loopsDone is not copied, so a new
// copy counts its repetitions from zero.
void AudioBus::CopyFrom(const AudioBus& other) {
  pitch = other.pitch;
  volume = other.volume;
  lpf = other.lpf;
  hpf = other.hpf;
  pitchFactor = other.pitchFactor;
  gain = other.gain;
  lastGain = other.lastGain;
  loops = other.loops;
  looping = other.looping;
  objectId = other.objectId;
  name = other.name;
  for (const auto& child : other.children) AddChild(child ? child->Clone() : nullptr);
}

std::unique_ptr<AudioBus> AudioBus::CopyOfChild(int index) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  const auto& child = children[static_cast<size_t>(index)];
  std::unique_ptr<AudioBus> copy = child ? child->Clone() : nullptr;
  // The copy points at this bus without joining children, so the caller owns it and must not
  // render it after this bus is gone.
  if (copy) copy->parent = this;
  return copy;
}

bool AudioBus::AnyChildEndless() const {
  return std::any_of(children.begin(), children.end(), [](const auto& child) { return child && child->IsEndless(); });
}

float MixWithRamp(float* out, const float* in, int n, float from, float to) {
  const int ramp = std::min(n, kRampFloats);
  // The slope is spread over 128 floats even when the block is shorter. A block of 32 going from 0
  // to 1 therefore reaches only 0.25, and returning that value lets the next call continue without
  // a jump.
  const float slope = (to - from) / kRampFloats;
  for (int k = 0; k < ramp; ++k) out[k] += in[k] * (from + static_cast<float>(k) * slope);
  for (int k = ramp; k < n; ++k) out[k] += in[k] * to;
  return ramp == kRampFloats ? to : from + static_cast<float>(ramp) * slope;
}

void AudioBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& /*keys*/, JsonAllocator& allocator) const {
  AddNumberMember(object, "volume", volume, allocator);
  AddNumberMember(object, "pitch", pitch, allocator);
  AddNumberMember(object, "hpf", hpf, allocator);
  AddNumberMember(object, "lpf", lpf, allocator);
  object.AddMember("loops", loops, allocator);
  object.AddMember("looping", looping, allocator);
}

void AudioBus::Load(const rapidjson::Value& object, const TQelObjList& /*linked*/, TQuenvaline* /*database*/) {
  // Without a volume member the whole object is ignored and the current values stay.
  if (!object.IsObject() || !object.HasMember("volume")) return;
  volume = ReadNumber(object, "volume", 0);
  pitch = ReadNumber(object, "pitch", 0);
  hpf = ReadNumber(object, "hpf", 0);
  lpf = ReadNumber(object, "lpf", 0);
  // A fractional count is cut toward zero; one beyond the int range saturates.
  loops = ReadInteger(object, "loops");
  auto loopingMember = object.FindMember("looping");
  // Only a JSON true counts; a number 1 reads as false.
  looping = loopingMember != object.MemberEnd() && loopingMember->value.IsTrue();
}

}  // namespace soundengine
