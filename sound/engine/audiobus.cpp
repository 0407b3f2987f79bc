// The common members of every bus and how they combine down the tree.
#include "sound/engine/audiobus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace soundengine {

namespace {

// log2 of a semitone ratio of five decimals (1.05946), not 1/12.
constexpr float kSemitoneLog2 = 0.083329506f;
constexpr double kSemitoneLog2Double = 0.0833295410347324;

float NumberMember(const rapidjson::Value& object, const char* key) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsNumber()) return 0.0f;
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(member->value.GetDouble(), -kLargest, kLargest));
}

}  // namespace

void AddNumberMember(rapidjson::Value& object, const char* key, float value, JsonAllocator& allocator) {
  // JSON has no NaN or infinities: the writer would stop there and leave broken text.
  constexpr float kLargest = std::numeric_limits<float>::max();
  value = value == value ? std::clamp(value, -kLargest, kLargest) : 0.0f;
  // Whole numbers as integers, others as the shortest decimal that reads back as the same
  // float: the text stays as short as the editor writes it (-0.3, not -0.30000001192092896).
  if (value == std::trunc(value) && std::fabs(value) < 2147483648.0f) {
    object.AddMember(rapidjson::StringRef(key), static_cast<int>(value), allocator);
    return;
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  object.AddMember(rapidjson::StringRef(key), std::strtod(text, nullptr), allocator);
}

AudioBus::~AudioBus() = default;

void AudioBus::UpdateEffective() {
  effectiveHpf = hpf;
  effectiveLpf = lpf;
  gain = static_cast<float>(std::pow(10.0, volume * 0.05));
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

void AudioBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& /*keys*/, JsonAllocator& allocator) const {
  AddNumberMember(object, "volume", volume, allocator);
  AddNumberMember(object, "pitch", pitch, allocator);
  AddNumberMember(object, "hpf", hpf, allocator);
  AddNumberMember(object, "lpf", lpf, allocator);
  object.AddMember("loops", loops, allocator);
  object.AddMember("looping", looping, allocator);
}

void AudioBus::Load(const rapidjson::Value& object, const TQelObjList& /*linked*/, TQuenvaline* /*database*/) {
  if (!object.IsObject() || !object.HasMember("volume")) return;
  volume = NumberMember(object, "volume");
  pitch = NumberMember(object, "pitch");
  hpf = NumberMember(object, "hpf");
  lpf = NumberMember(object, "lpf");
  auto loopsMember = object.FindMember("loops");
  // A fractional count is cut toward zero; one beyond the int range saturates.
  loops = 0;
  if (loopsMember != object.MemberEnd() && loopsMember->value.IsNumber()) {
    const double count = loopsMember->value.GetDouble();
    loops = static_cast<int>(std::clamp(count, -2147483648.0, 2147483647.0));
  }
  auto loopingMember = object.FindMember("looping");
  looping = loopingMember != object.MemberEnd() && loopingMember->value.IsTrue();
}

}  // namespace soundengine
