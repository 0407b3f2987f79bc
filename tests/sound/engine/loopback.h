// OpenAL Soft's loopback device as the sound card of the voice tests: a bus that plays a scripted
// level, a clock that moves with the rendered samples, and sox's measurements of a capture.
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sound/engine/audiobus.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiovoice.h"
#include "sound/engine/engine.h"
#include "tests/sound/engine/render.h"
#include "tests/support/support.h"

namespace enginetest {

constexpr int kRate = 44100;

/// Renders blocks of scripted sizes filled with one level, then the last size again when
/// repeatLast is set, else nothing.
class ScriptedBus : public soundengine::AudioBus {
public:
  explicit ScriptedBus(std::vector<int> blocks, bool repeatLast = false, float level = 0.5f)
      : blocks_(std::move(blocks)), repeatLast_(repeatLast), level_(level) {}
  int Render(float* out, int floats) override {
    UpdateEffective();
    int n = 0;
    if (next_ < blocks_.size()) n = blocks_[next_++];
    else if (repeatLast_ && !blocks_.empty()) n = blocks_.back();
    n = std::min(n, floats);
    for (int i = 0; i < n; ++i) out[i] = level_;
    ++renders;
    return n;
  }
  void UpdateValues() override {}
  void Seek(double seconds) override { seeked = seconds; }

  int renders = 0;
  double seeked = -1;

private:
  std::vector<int> blocks_;
  size_t next_ = 0;
  bool repeatLast_;
  float level_;
};

/// Every block full, for ever.
inline std::unique_ptr<ScriptedBus> EndlessLevel(float level = 0.5f) {
  return std::make_unique<ScriptedBus>(std::vector<int>{kBlockFloats}, true, level);
}

/// A burst of white noise within ±0.5 for frames frames, then the end.
class NoiseBus : public soundengine::AudioBus {
public:
  explicit NoiseBus(int frames) : frames_(frames) {}
  int Render(float* out, int floats) override {
    UpdateEffective();
    const int frames = std::min(floats / 2, frames_ - done_);
    for (int i = 0; i < frames; ++i) {
      state_ = state_ * 1664525u + 1013904223u;
      out[2 * i] = out[2 * i + 1] = static_cast<float>(state_ >> 8) / 16777216.0f - 0.5f;
    }
    done_ += frames;
    return frames * 2;
  }
  void UpdateValues() override {}

private:
  int frames_, done_ = 0;
  uint32_t state_ = 1;
};

/// The engine clock of the tests: milliseconds of rendered sound.
inline uint64_t gRenderedMs = 0;
inline uint64_t RenderedClock() { return gRenderedMs; }

/// One loopback device and context for the whole binary (effects outlive single tests in the
/// engine's cache), 44100 Hz float stereo, four sends asked for.
class Loopback : public testing::Test {
protected:
  static ALCdevice* Device() {
    static ALCdevice* device = [] {
      ALCdevice* opened = alcLoopbackOpenDeviceSOFT(nullptr);
      const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                   ALC_FREQUENCY, kRate, ALC_MAX_AUXILIARY_SENDS, 4, ALC_HRTF_SOFT, ALC_FALSE,
                                   ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
      ALCcontext* context = opened ? alcCreateContext(opened, attributes) : nullptr;
      if (!context) return static_cast<ALCdevice*>(nullptr);
      alcMakeContextCurrent(context);
      std::atexit([] {
        ALCcontext* current = alcGetCurrentContext();
        ALCdevice* device = alcGetContextsDevice(current);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(current);
        alcCloseDevice(device);
      });
      return opened;
    }();
    return device;
  }

  void SetUp() override {
    ASSERT_NE(Device(), nullptr) << "OpenAL Soft's loopback device";
    soundengine::InitEngine();
    gRenderedMs = 0;
    soundengine::SetEngineClock(&RenderedClock);
  }
  void TearDown() override {
    soundengine::CollectIdleEffectSlots(UINT64_MAX / 2);
    soundengine::SetEngineClock(nullptr);
  }

  /// Renders frames stereo frames, calling Update on the voices about every 2 ms first, as the
  /// audio thread does; the clock moves with the sound.
  std::vector<float> Capture(const std::vector<soundengine::AudioVoice*>& voices, int frames) {
    constexpr int kStep = 88;  // 2 ms
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += kStep) {
      for (soundengine::AudioVoice* voice : voices) voice->Update();
      const int now = std::min(kStep, frames - done);
      alcRenderSamplesSOFT(Device(), out.data() + static_cast<size_t>(done) * 2, now);
      renderedFrames_ += now;
      gRenderedMs = static_cast<uint64_t>(renderedFrames_ * 1000 / kRate);
    }
    return out;
  }

  /// The capture as a float WAVE file for sox.
  std::string Wave(const std::vector<float>& capture) {
    const std::string path = dir_.File("capture" + std::to_string(++waves_) + ".wav");
    std::ofstream(path, std::ios::binary) << WaveBytes(capture.data(), capture.size() * 4, 2, kRate, true);
    return path;
  }

  /// sox's RMS amplitude of a window (seconds) of a WAVE file.
  static double Rms(const std::string& wave, double start, double length) {
    char trim[64];
    std::snprintf(trim, sizeof trim, " -n trim %.4f %.4f stats 2>&1", start, length);
    const auto result =
        testsupport::RunCommand("sox " + testsupport::ShellQuote(wave) + trim + " | awk '/^RMS lev dB/ {print $4}'");
    if (result.output.empty() || result.output.find("inf") != std::string::npos) return 0;
    return std::pow(10.0, std::atof(result.output.c_str()) / 20.0);
  }

private:
  testsupport::TempDir dir_;
  int64_t renderedFrames_ = 0;
  int waves_ = 0;
};

}  // namespace enginetest
