// Buses and generator classes the mix, random and generator tests play: a cloneable level on
// each channel, and native script classes (a sine, and broken ones) in the generator table.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/script_guard.h"
#include "base/tstring.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/generatorclasses.h"

namespace enginetest {

/// left and right for frames frames (-1: for ever), then the end; copies keep the tag.
class LevelBus : public soundengine::AudioBus {
public:
  LevelBus(float left, float right, int frames = -1, int tag = 0)
      : left_(left), right_(right), frames_(frames), tag(tag) {}
  int Render(float* out, int floats) override {
    UpdateEffective();
    ++renders;
    int frames = floats / 2;
    if (frames_ >= 0) frames = std::min(frames, frames_ - done_);
    for (int i = 0; i < frames; ++i) {
      out[2 * i] = left_;
      out[2 * i + 1] = right_;
    }
    done_ += frames;
    return frames * 2;
  }
  void UpdateValues() override { ++valueUpdates; }
  std::unique_ptr<AudioBus> Clone() const override {
    auto copy = std::make_unique<LevelBus>(left_, right_, frames_, tag);
    copy->CopyFrom(*this);
    return copy;
  }

private:
  float left_, right_;
  int frames_, done_ = 0;

public:
  int tag;
  int renders = 0, valueUpdates = 0;
};

/// Its own time in seconds plus base on both channels, so a sample tells where in the child it
/// came from; seconds long (-1: for ever). Seek moves it; copies start at 0.
class TimeBus : public soundengine::AudioBus {
public:
  explicit TimeBus(double base, double seconds = -1) : base_(base), seconds_(seconds) {}
  int Render(float* out, int floats) override {
    UpdateEffective();
    int frames = floats / 2;
    if (seconds_ >= 0) frames = std::clamp(static_cast<int>(std::lround((seconds_ - time_) * 44100)), 0, frames);
    for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(base_ + time_ + i / 44100.0);
    time_ += frames / 44100.0;
    return frames * 2;
  }
  void UpdateValues() override { ++valueUpdates; }
  void Seek(double seconds) override { time_ = seconds; }
  std::unique_ptr<AudioBus> Clone() const override {
    auto copy = std::make_unique<TimeBus>(base_, seconds_);
    copy->CopyFrom(*this);
    return copy;
  }
  double Time() const { return time_; }
  int valueUpdates = 0;

private:
  double base_, seconds_, time_ = 0;
};

/// "TestSine": 441 Hz on both channels at full level, counting the frames it generates.
struct SineObject : soundengine::ScriptObject {
  int64_t frames = 0;
};
inline int gLiveGenerators = 0;

inline void SineGenerate(soundengine::ScriptObject* self, soundengine::ScriptFloatArray* samples, int32_t count) {
  auto* sine = static_cast<SineObject*>(self);
  for (int i = 0; i + 1 < count; i += 2) {
    const float value = static_cast<float>(std::sin(2 * M_PI * 441.0 * static_cast<double>(sine->frames++) / 44100.0));
    samples->elements[i] = samples->elements[i + 1] = value;
  }
}

/// "TestBroken": writes NaN and infinities, then fails with a script error.
inline void BrokenGenerate(soundengine::ScriptObject*, soundengine::ScriptFloatArray* samples, int32_t count) {
  for (int i = 0; i < count; ++i) samples->elements[i] = i % 2 ? NAN : INFINITY;
  RaiseScriptError(TString(L"the generator fails"));
}

inline constexpr soundengine::GenerateMethod kSineMethods[] = {&SineGenerate};
inline constexpr soundengine::GenerateMethod kBrokenMethods[] = {&BrokenGenerate};

inline void DestroyGenerator(soundengine::ScriptObject* self) {
  --gLiveGenerators;
  delete static_cast<SineObject*>(self);
}
inline const soundengine::ScriptVTable kSineTable{&DestroyGenerator, nullptr, 1, kSineMethods};
inline const soundengine::ScriptVTable kBrokenTable{&DestroyGenerator, nullptr, 1, kBrokenMethods};
inline const soundengine::ScriptVTable kNoMethodTable{&DestroyGenerator, nullptr, 0, nullptr};

template <const soundengine::ScriptVTable* Table>
soundengine::ScriptObject* Construct(const soundengine::ScriptClass&) {
  auto* object = new SineObject;
  object->vtable = Table;
  ++gLiveGenerators;
  return object;
}

inline const soundengine::ScriptClass kSineClass{&Construct<&kSineTable>};
inline const soundengine::ScriptClass kBrokenClass{&Construct<&kBrokenTable>};
inline const soundengine::ScriptClass kNoMethodClass{&Construct<&kNoMethodTable>};
inline const soundengine::ScriptClass kNoConstructorClass{};

/// Registers the test classes for as long as it lives.
struct GeneratorClasses {
  GeneratorClasses() {
    soundengine::RegisterScriptClass("TestSine", &kSineClass);
    soundengine::RegisterScriptClass("TestBroken", &kBrokenClass);
    soundengine::RegisterScriptClass("TestNoMethod", &kNoMethodClass);
    soundengine::RegisterScriptClass("TestNoConstructor", &kNoConstructorClass);
  }
  ~GeneratorClasses() {
    for (const char* name : {"TestSine", "TestBroken", "TestNoMethod", "TestNoConstructor"})
      soundengine::RegisterScriptClass(name, nullptr);
  }
};

}  // namespace enginetest
