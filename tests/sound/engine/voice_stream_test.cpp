// Engine voices streaming a scripted bus through the loopback device: block uploads, start,
// stop, seek and loop, and fades measured in the capture with sox.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/engine/audiofilecache.h"
#include "sound/engine/audiosourcebus.h"
#include "tests/sound/engine/loopback.h"

namespace {

using enginetest::ScriptedBus;
using soundengine::AudioVoice;

// Adds a reference measurement to the loopback fixture. The level tests divide a captured RMS by
// FullLevel(), so they check gain ratios such as 0.5 and stay independent of the absolute level
// the device puts out.
class VoiceStream : public enginetest::Loopback {
protected:
  /// What a voice without fade or mixer gives of the scripted level.
  double FullLevel() {
    AudioVoice reference(enginetest::EndlessLevel());
    // Rms takes a start and a length in seconds, so this window runs from 0.05 to 0.09 s and
    // leaves out the first moments after the voice starts.
    return Rms(Wave(Capture({&reference}, 4410)), 0.05, 0.04);
  }
};

ALint BufferSize(ALuint buffer) {
  // OpenAL leaves the variable untouched when a query fails, so -1 then shows up as a mismatch
  // instead of a plausible size.
  ALint size = -1;
  alGetBufferi(buffer, AL_SIZE, &size);
  return size;
}

ALint Queued(const AudioVoice& voice) {
  // Preset to -1 because 0 is a count the tests expect: an empty queue must differ from a failed
  // query.
  ALint queued = -1;
  alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

// Each case scripts how many floats the bus gives for one render. 2048 floats are a full block of
// 1024 stereo frames and leave the stream open. Anything shorter ends it, yet is still uploaded if
// there is enough: 1001 floats are padded to 1002 to complete the last stereo frame. With 3 floats
// nothing is filled and the stream has ended.
TEST_F(VoiceStream, FillBufferUploadsWhatTheBusRendered) {
  const struct {
    int floats;
    bool filled, ended;
    int uploadedFloats;
  } cases[] = {
      {2048, true, false, 2048},
      {1000, true, true, 1000},
      {1001, true, true, 1002},  // the last float is silence
      {3, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floats);
    AudioVoice voice(std::make_unique<ScriptedBus>(std::vector<int>{c.floats}));
    EXPECT_EQ(voice.FillBuffer(voice.buffers[0]), c.filled);
    EXPECT_EQ(voice.streamEnded, c.ended);
    if (c.filled) {
      // AL_SIZE counts bytes and a float sample has 4, so the padded case expects 1002 * 4 = 4008.
      EXPECT_EQ(BufferSize(voice.buffers[0]), c.uploadedFloats * 4);
    }
  }
}

TEST_F(VoiceStream, SoundFilesUploadTheirChannelsAndReportLengthAndPosition) {
  testsupport::TempDir dir;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const std::string path = dir.File("tone" + std::to_string(channels) + ".wav");
    // 44100 samples for each channel make one second at 44100 Hz, hence the length of 1000 ms
    // expected below for mono and stereo alike.
    enginetest::WriteWave16(path, std::vector<int16_t>(static_cast<size_t>(44100 * channels), 1000), channels, 44100);
    auto bus = enginetest::SoundBus(enginetest::Src(path));
    ASSERT_NE(bus, nullptr);
    // The bus and the voice each have their own switch for keeping the file's channels. Both are
    // set before the first fill, because that upload is the one whose channel count is checked.
    static_cast<soundengine::AudioSourceBus&>(*bus).monoOutput = true;
    AudioVoice voice(std::move(bus));
    voice.useSourceChannels = true;
    ASSERT_TRUE(voice.FillBuffer(voice.buffers[0]));
    ALint uploaded = 0;
    alGetBufferi(voice.buffers[0], AL_CHANNELS, &uploaded);
    EXPECT_EQ(uploaded, channels) << "a mono file goes up as mono when the owner allows it";
    // 4096 bytes for mono and 8192 for stereo: the block keeps its number of frames, not its
    // number of floats.
    EXPECT_EQ(BufferSize(voice.buffers[0]), 1024 * channels * 4) << "1024 frames";
    EXPECT_FALSE(voice.streamEnded);
    EXPECT_EQ(soundengine::GetSourceLengthMs(voice), 1000);
    // The block rendered above has already moved the bus on, so exactly 500 shows that the
    // position follows the seek.
    voice.Seek(500);
    EXPECT_EQ(soundengine::GetSourcePositionMs(voice), 500);
  }
  AudioVoice scripted(enginetest::EndlessLevel());
  EXPECT_EQ(soundengine::GetSourceLengthMs(scripted), 0) << "not a sound-file bus";
  // The cache is shared through Get() and outlives this test, while the files belong to its
  // temporary folder.
  soundengine::AudioFileCache::Get().Clear();
}

TEST_F(VoiceStream, StartStopSeekAndLoop) {
  {  // full blocks keep every buffer queued and the voice alive
    AudioVoice voice(enginetest::EndlessLevel());
    ASSERT_TRUE(voice.Start());
    EXPECT_EQ(Queued(voice), AudioVoice::kMaxBuffers);
    // Voices in Capture's list are updated while the device renders. With an empty list the device
    // only plays what is already queued.
    Capture({&voice}, 44100);
    EXPECT_TRUE(voice.Update());
    EXPECT_EQ(Queued(voice), AudioVoice::kMaxBuffers);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FALSE(voice.IsFinished());
  }
  {  // a short block ends the stream; the voice finishes once both buffers have played
    // The first render gives a full block and the second a short one, so Start() queues two
    // buffers and then stops asking the bus.
    AudioVoice voice(std::make_unique<ScriptedBus>(std::vector<int>{2048, 1000}));
    ASSERT_TRUE(voice.Start());
    EXPECT_EQ(Queued(voice), 2);
    EXPECT_TRUE(voice.streamEnded);
    Capture({&voice}, 4410);
    EXPECT_TRUE(voice.IsFinished());
    EXPECT_FALSE(voice.Update());
  }
  {  // nothing to play at the first block: nothing is queued
    AudioVoice voice(std::make_unique<ScriptedBus>(std::vector<int>{3}));
    EXPECT_FALSE(voice.Start());
    EXPECT_EQ(Queued(voice), 0);
  }
  {  // the first Update starts an idle voice; a stopped or paused one is left alone
    AudioVoice voice(enginetest::EndlessLevel());
    EXPECT_TRUE(voice.Update());
    // No voice is passed, so nothing but the single Update() above can have started playback.
    Capture({}, 441);
    EXPECT_TRUE(voice.IsPlaying());
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    auto* bus = static_cast<ScriptedBus*>(voice.rootBus.get());
    // The voice is in the next capture's list and does get its updates; an unchanged count proves
    // that a paused voice takes nothing from its bus.
    const int renders = bus->renders;
    Capture({&voice}, 4410);
    EXPECT_EQ(bus->renders, renders);
    voice.Play();
    Capture({}, 441);
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    // Update() returns false for a voice that has finished, as in the short stream above. A
    // stopped voice has not finished, so the result stays true and the state must remain kStopped.
    EXPECT_TRUE(voice.Update());
    EXPECT_EQ(voice.state, AudioVoice::kStopped);
  }
  {
    AudioVoice voice(enginetest::EndlessLevel());
    // The voice seeks in milliseconds and the bus in seconds: 1500 arrives as 1.5.
    voice.Seek(1500);
    EXPECT_DOUBLE_EQ(static_cast<ScriptedBus&>(*voice.rootBus).seeked, 1.5);
    // A limit is set first so that the reset to 0 by SetLooping(true) can be seen.
    voice.rootBus->loops = 3;
    voice.SetLooping(true);
    EXPECT_TRUE(voice.GetLooping());
    EXPECT_EQ(voice.rootBus->loops, 0) << "looping without a limit";
    voice.SetLooping(false);
    EXPECT_FALSE(voice.GetLooping());
  }
}

ALint SourceState(const AudioVoice& voice) {
  ALint state = 0;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state;
}

// A loaded machine refills late. What is queued covers 150 ms without a pass; a longer wait
// stops the source, but the voice still plays (speech is not taken as ended) and the next pass
// plays it on from where it was.
TEST_F(VoiceStream, AStarvedVoiceGoesOnAtTheNextPass) {
  const double full = FullLevel();
  AudioVoice voice(enginetest::EndlessLevel());
  ASSERT_TRUE(voice.Start());
  auto& bus = static_cast<ScriptedBus&>(*voice.rootBus);
  Capture({}, enginetest::kRate * 150 / 1000);
  EXPECT_EQ(SourceState(voice), AL_PLAYING) << "150 ms without a pass";
  Capture({}, enginetest::kRate);
  ASSERT_EQ(SourceState(voice), AL_STOPPED) << "a second without a pass";
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_FALSE(voice.IsFinished());
  // Read after the source has run dry, so the difference below counts only the renders of the one
  // Update() that revives it.
  const int renders = bus.renders;
  EXPECT_TRUE(voice.Update());
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  EXPECT_EQ(bus.renders, renders + AudioVoice::kMaxBuffers) << "every buffer refilled";
  const std::string wave = Wave(Capture({&voice}, enginetest::kRate / 10));
  // The window begins at 0.0, so a gap or a ramp at the restart would pull the ratio below 1.
  EXPECT_NEAR(Rms(wave, 0.0, 0.1) / full, 1.0, 0.01);
  voice.Stop();
  EXPECT_FALSE(voice.IsPlaying()) << "a stopped voice does not play, whatever is queued";
}

TEST_F(VoiceStream, FadeOutFallsLinearlyAndEndsTheVoice) {
  const double full = FullLevel();
  ASSERT_GT(full, 0.1);

  AudioVoice voice(enginetest::EndlessLevel());
  voice.FadeOut(500, 0);
  // Times come from the count of rendered milliseconds, not from a wall clock, so a slow machine
  // does not shift the result.
  const uint64_t fadeStart = enginetest::gRenderedMs;
  bool finished = false;
  std::vector<float> capture;
  uint64_t finishedAt = 0;
  // Small blocks give Update() a fine grain: at 44100 Hz, 88 frames are about 2 ms, well within
  // the 10 ms tolerance. All 400 make about 0.8 s, and capturing goes on after the voice has
  // finished because the silence up to 0.71 s is measured too.
  for (int block = 0; block < 400; ++block) {
    std::vector<float> part = Capture({}, 88);
    capture.insert(capture.end(), part.begin(), part.end());
    if (!finished && !voice.Update()) {
      finished = true;
      finishedAt = enginetest::gRenderedMs - fadeStart;
    }
  }
  ASSERT_TRUE(finished);
  EXPECT_NEAR(static_cast<double>(finishedAt), 500, 10);
  const std::string wave = Wave(capture);
  // A 4 ms window centred on each time is compared with the straight line: 0.1 s into 0.5 s leaves
  // 0.8 of the level, 0.4 s leaves 0.2.
  for (double at : {0.1, 0.2, 0.3, 0.4})
    EXPECT_NEAR(Rms(wave, at - 0.002, 0.004) / full, 1.0 - at / 0.5, 0.01) << at;
  EXPECT_LT(Rms(wave, 0.51, 0.2), 1e-4) << "silent from 500 ms";
}

TEST_F(VoiceStream, FadeCurvesAtAQuarterHalfAndThreeQuarters) {
  const double full = FullLevel();
  const struct {
    int curve, ms;
  } fades[] = {{0, 2000}, {1, 2000}, {2, 2000}, {3, 2000}, {3, 1000}};
  for (const auto& fade : fades) {
    SCOPED_TRACE(testing::Message() << "curve " << fade.curve << " over " << fade.ms << " ms");
    AudioVoice voice(enginetest::EndlessLevel());
    voice.FadeIn(fade.ms, fade.curve);
    const double seconds = fade.ms * 0.001;
    // The extra 0.1 s leaves room for the window after the fade, which ends 0.07 s past it.
    const std::string wave = Wave(Capture({&voice}, static_cast<int>((seconds + 0.1) * enginetest::kRate)));
    for (double t : {0.25, 0.5, 0.75}) {
      // Halfway through, t = 0.5 expects 0.5 for curve 0, about 0.707 for curve 1, about 0.016 for
      // curve 2 and 0.25 for curve 3.
      const double expected =
          fade.curve == 1 ? std::sqrt(t) : fade.curve == 2 ? std::pow(t, 6) : fade.curve == 3 ? t * t : t;
      EXPECT_NEAR(Rms(wave, seconds * t - 0.002, 0.004) / full, expected, 0.01) << t;
    }
    EXPECT_NEAR(Rms(wave, seconds + 0.02, 0.05) / full, 1.0, 0.01) << "the fade has ended";
    // A duration of -1 marks a voice with no fade running.
    EXPECT_EQ(voice.fadeDuration, -1);
  }
}

}  // namespace
