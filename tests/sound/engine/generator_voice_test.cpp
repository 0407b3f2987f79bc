// Voices of the buses that mix and generate, against OpenAL Soft's loopback device: a mixing
// root starts each block from silence, and an endless voice refilled once a frame as the main
// thread does holds 186 ms ahead after each refill, so frames of a loaded machine up to 150 ms
// leave no gap and a frame of 250 ms does.
#include <gtest/gtest.h>

#include "sound/engine/busfactory.h"
#include "sound/engine/mixbus.h"
#include "tests/sound/engine/loopback.h"
#include "tests/sound/engine/test_buses.h"

namespace {

class GeneratorVoice : public enginetest::Loopback {
protected:
  /// The longest run of silent frames in a second of sound, the voice updated every frameMs.
  int LongestSilence(int frameMs) {
    auto bus = soundengine::CreateBusFromDescription("[{'type':'gen','volume':0,'src':'TestSine'}]", TQelObjList(),
                                                     nullptr);
    soundengine::AudioVoice voice(std::move(bus));
    EXPECT_TRUE(voice.IsEndless());
    const int frameFrames = enginetest::kRate * frameMs / 1000;
    std::vector<float> out(2 * enginetest::kRate);
    for (int done = 0; done < enginetest::kRate; done += frameFrames) {
      voice.Update();
      const int now = std::min(frameFrames, enginetest::kRate - done);
      alcRenderSamplesSOFT(Device(), out.data() + 2 * done, now);
    }
    // From the first sound on: the source starts with the first update.
    int longest = 0, run = 0;
    bool started = false;
    for (size_t i = 0; i < out.size(); i += 2) {
      const bool silent = out[i] == 0.0f && out[i + 1] == 0.0f;
      started = started || !silent;
      run = silent && started ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }

  enginetest::GeneratorClasses classes;
};

TEST_F(GeneratorVoice, OneRefillAFrameKeepsUpWithFramesShorterThanTheBuffers) {
  // A sine of 441 Hz touches 0 for a frame at most.
  for (int frameMs : {16, 33, 100, 150}) EXPECT_LE(LongestSilence(frameMs), 2) << frameMs << " ms frames";
  EXPECT_GT(LongestSilence(250), 20) << "a frame longer than the 186 ms the buffers hold";
}

TEST_F(GeneratorVoice, AMixingRootStartsEachBlockFromSilence) {
  auto mix = std::make_unique<soundengine::MixBus>();
  mix->AddChild(std::make_unique<enginetest::LevelBus>(0.25f, 0.25f));
  soundengine::AudioVoice voice(std::move(mix));
  const std::vector<float> out = Capture({&voice}, enginetest::kRate / 4);
  float peak = 0;
  for (float sample : out) peak = std::max(peak, std::fabs(sample));
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 0.2501f) << "blocks added onto the last one";
}

}  // namespace
