/*
 * Checks how the process-wide audio device opens, and that OpenAL passes a reader's samples
 * through unchanged. The two device cases run a function in a child process, which picks the
 * driver through the environment before the first EnsureAudioDevice, folds its findings into one
 * flag and hands the verdict back as text on stderr. The loopback case opens a device of its own,
 * renders twice and compares the runs with each other and with the source samples.
 */
#include "sound/audiodevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/clock.h"
#include "sound/audiodatasource.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// The device opens once per process and OpenAL reads its driver list once, so each case runs
// in a fresh process of its own.
class AudioDevice : public testing::Test {
protected:
  // The threadsafe style starts the test binary anew for the child instead of going on in a plain
  // fork, so no device is open there beforehand.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The exit code is 0 for both outcomes, so the text alone decides whether the parent's expectation
// holds.
void ReportAndExit(const char* text) {
  std::fputs(text, stderr);
  std::exit(0);
}

void OpenWithoutADriver() {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  testsupport::TLogCapture log;
  TStopWatch clock;
  EnsureAudioDevice();
  int64_t spent = clock.Time();
  std::string bytes = log.Bytes();
  EnsureAudioDevice();
  bool retried = log.Bytes() != bytes;
  size_t failures = 0;
  for (size_t at = 0; (at = bytes.find("Failed to create the audio device", at)) != std::string::npos; ++at)
    ++failures;
  // The lower bound on the time makes sure the attempts do not follow each other at once, and the
  // line count that nothing besides the three failures is logged.
  bool ok = failures == 3 && log.Lines().size() == 3 && !retried && spent >= 590 && !IsAudioContextOpen();
  ReportAndExit(ok ? "no device, as expected" : bytes.c_str());
}

void OpenWithTheNullDriver() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  testsupport::TLogCapture log;
  EnsureAudioDevice();
  ALfloat gain = 0;
  // The values start out different from the expected ones, so a query that writes nothing cannot
  // pass.
  ALfloat position[3] = {1, 1, 1};
  ALfloat orientation[6] = {};
  alGetListenerf(AL_GAIN, &gain);
  alGetListenerfv(AL_POSITION, position);
  alGetListenerfv(AL_ORIENTATION, orientation);
  const ALfloat expected[6] = {0, 0, -1, 0, 1, 0};
  bool ok = IsAudioContextOpen() && alcGetCurrentContext() && gain == 1.0f && position[0] == 0 && position[1] == 0 &&
            position[2] == 0 && std::memcmp(orientation, expected, sizeof expected) == 0 && log.Bytes().empty();
  ReportAndExit(ok ? "open, as expected" : "not as expected");
}

TEST_F(AudioDevice, WithoutADriverThreeAttemptsAreLoggedAndNoneAfter) {
  EXPECT_EXIT(OpenWithoutADriver(), testing::ExitedWithCode(0), "no device, as expected");
}

TEST_F(AudioDevice, TheNullDriverOpensWithTheListenerSetUp) {
  EXPECT_EXIT(OpenWithTheNullDriver(), testing::ExitedWithCode(0), "open, as expected");
}

// The loopback device mixes on demand: a reader's samples queued in its own format and rate
// come out of the mix unchanged, the same on every run.
TEST(AudioLoopback, ReaderSamplesRenderUnchanged) {
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ASSERT_TRUE(openLoopback && render);

  testsupport::TempDir dir;
  std::string file = soundtest::MakeFixture(dir, "in.wav", "sox -n -r 44100 -c 2 -b 16 {out} synth 0.1 sine 300 sine 700 gain -3");
  auto reader = soundtest::OpenSource(file);
  ASSERT_NE(reader, nullptr);
  std::string samples = soundtest::ReadWhole(*reader);
  const int frames = static_cast<int>(samples.size() / 4);

  auto renderOnce = [&] {
    ALCdevice* device = openLoopback(nullptr);
    // Mixing at the reader's own rate avoids resampling, and the direct channels set below send
    // left and right straight to the outputs; without either the samples could change on the way.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, reader->GetSampleRate(), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(context);
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, reader->GetALFormat(), samples.data(), static_cast<ALsizei>(samples.size()),
                 reader->GetSampleRate());
    alGenSources(1, &source);
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    render(device, out.data(), frames);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    // A context should not be current when it is destroyed, and the device can close only after
    // its context is gone.
    alcMakeContextCurrent(previous);
    alcDestroyContext(context);
    alcCloseDevice(device);
    return out;
  };
  std::vector<float> first = renderOnce();
  EXPECT_EQ(renderOnce(), first);
  std::vector<int16_t> expected(samples.size() / 2);
  std::memcpy(expected.data(), samples.data(), samples.size());
  size_t mismatches = 0;
  // The first 128 stereo frames are left out. A 16-bit step is 1/32768, about 3e-5, so the
  // tolerance of 1e-6 lets no later sample be off by even one step.
  for (size_t i = 256; i < expected.size(); ++i)
    if (std::abs(first[i] - expected[i] / 32768.0f) > 1e-6f) ++mismatches;
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
