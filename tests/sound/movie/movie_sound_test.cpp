// The movie's sound captured through OpenAL Soft's loopback device, against ffmpeg's own
// decoding of the file at 22,050 Hz; muting and the movie volume.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "sound/audiodevice.h"
#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"
#include "tests/sound/quiet_sound.h"

namespace {

constexpr int kRate = 22050;

/// A mono loopback context at the movie's own rate, made once the player's device is set up
/// (the player then keeps whatever context is current).
ALCcontext* LoopbackContext() {
  static ALCcontext* context = [] {
    EnsureAudioDevice();
    ALCdevice* opened = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    return opened ? alcCreateContext(opened, attributes) : nullptr;
  }();
  return context;
}

ALCdevice* LoopbackDevice() { return alcGetContextsDevice(LoopbackContext()); }

/// The movie context keeps the last sound interface it was given for every later movie, so
/// one lives for the whole binary and each capture sets it.
class TVolumeSound final : public TQuietSound {
public:
  void Set(bool muted, int movie, int global) {
    muted_ = muted;
    SetVolumes(100, 100, 100, movie, global);
  }
};

TVolumeSound& Sound() {
  static TVolumeSound* sound = new TVolumeSound;
  return *sound;
}

class MovieSound : public testing::Test {
protected:
  // The loopback device plays only what a test renders: the other tests get the player's own.
  void SetUp() override {
    ASSERT_NE(LoopbackContext(), nullptr);
    playerContext_ = alcGetCurrentContext();
    alcMakeContextCurrent(LoopbackContext());
  }
  void TearDown() override { alcMakeContextCurrent(playerContext_); }
  ALCcontext* playerContext_ = nullptr;

  /// Plays the movie to its end, rendering the loopback device about as fast as it would play.
  std::vector<int16_t> Capture(const std::string& path, bool muted = false, int movieVolume = 100,
                               int globalVolume = 100) {
    Sound().Set(muted, movieVolume, globalVolume);
    TMovie movie;
    TSize window(640, 480);
    EXPECT_TRUE(movie.Init(false));
    EXPECT_TRUE(movie.Open(FromUTF8(path), &Sound(), nullptr, nullptr, L"", L"", false, &window, 0, nullptr, 0));
    std::vector<int16_t> out;
    constexpr int kStep = 128;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(30);
    size_t endedAt = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (!endedAt && !movie.Update()) endedAt = out.size();
      // After the end the last buffers still play out.
      if (endedAt && out.size() > endedAt + kRate / 4) break;
      // An update may take longer than a step: the device catches up with the time gone by.
      const std::chrono::duration<double> played = std::chrono::steady_clock::now() - start;
      const size_t due = std::max(out.size() + kStep, static_cast<size_t>(played.count() * kRate));
      size_t at = out.size();
      out.resize(due);
      alcRenderSamplesSOFT(LoopbackDevice(), out.data() + at, static_cast<ALCsizei>(due - at));
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    movie.Close();
    return out;
  }
};

std::vector<int16_t> FfmpegSamples(const std::string& path) {
  testsupport::CommandResult result = testsupport::RunCommand("ffmpeg -v error -i " + testsupport::ShellQuote(path) +
                                                              " -f s16le -ac 1 -ar 22050 -");
  EXPECT_EQ(result.exitCode, 0);
  std::vector<int16_t> samples(result.output.size() / 2);
  std::memcpy(samples.data(), result.output.data(), samples.size() * 2);
  return samples;
}

size_t FirstSound(const std::vector<int16_t>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::abs(samples[i]) > 1000) return i;
  return samples.size();
}

/// The best normalised correlation of a second of the reference with the capture, near where
/// both start to sound.
double Correlation(const std::vector<int16_t>& captured, const std::vector<int16_t>& reference) {
  size_t a = FirstSound(captured), b = FirstSound(reference);
  const size_t length = kRate;
  if (b + length > reference.size()) return 0;
  double best = 0;
  for (int lag = -60; lag <= 60; ++lag) {
    if (static_cast<long>(a) + lag < 0 || a + lag + length > captured.size()) continue;
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < length; ++i) {
      double x = captured[a + lag + i], y = reference[b + i];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

TEST_F(MovieSound, TheMovieSoundsAsFfmpegDecodesIt) {
  // Vorbis decodes to planar floats; PCM in a MOV is packed 16-bit at 44.1 kHz.
  std::string pcm = movietest::FixtureDir().File("pcm44.mov");
  ASSERT_EQ(testsupport::RunCommand("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=2:sample_rate=44100 "
                                    "-c:a pcm_s16le " + pcm).exitCode, 0);
  for (const std::string& path : {movietest::Fixture("audio.ogg"), pcm}) {
    SCOPED_TRACE(path);
    // The device renders in real time, so on a loaded machine a capture can miss buffers the
    // decoder had not made yet; wrong decoding fails all three.
    const std::vector<int16_t> reference = FfmpegSamples(path);
    double best = 0;
    for (int capture = 0; capture < 3 && best <= 0.99; ++capture)
      best = std::max(best, Correlation(Capture(path), reference));
    EXPECT_GT(best, 0.99);
  }
}

double Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST_F(MovieSound, MutingSilencesTheMovieAndItsVolumeIsTheSmallerOfTwo) {
  std::string path = movietest::Fixture("audio.ogg");
  const double full = Peak(Capture(path));
  ASSERT_GT(full, 1000);
  EXPECT_LE(Peak(Capture(path, true)), 2) << "OpenAL Soft's dither is all that is left";
  for (auto [movie, global] : {std::pair{50, 100}, std::pair{100, 50}}) {
    EXPECT_NEAR(Peak(Capture(path, false, movie, global)) / full, 0.5, 0.05) << movie << " / " << global;
  }
}

}  // namespace
