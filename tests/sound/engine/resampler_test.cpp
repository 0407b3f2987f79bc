// The leaf's 12-bit linear resampler against a numpy model, its pitch quantisation as numpy's
// FFT sees it, and the lowest pitch factor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/engine/audiosourcebus.h"
#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

// Run in two modes by the tests below: "model" writes the samples the leaf should give, "peak"
// prints the strongest frequency of a raw file.
const std::string kReference = testsupport::SourceDir() + "/tests/sound/engine/resampler_reference.py";

std::unique_ptr<soundengine::AudioBus> SoundBus(const std::string& path, const std::string& members) {
  return enginetest::SoundBus(enginetest::Src(path) + members);
}

// Nine significant digits. The bus description and the model are both given this text, so they
// start from the same decimal number and a bit-exact comparison is fair.
std::string Text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

TEST(Resampler, MatchesTheModelExactlyAcrossBlockEnds) {
  struct Case {
    double pitch;
    // blockFloats counts floats, not frames: 1002 is 501 stereo frames and 300 is 150, which puts
    // block ends at places that 2048 never reaches.
    int rate, channels, blockFloats;
  };
  const Case cases[] = {
      {12, 48000, 1, 2048},   {12, 44100, 2, 2048}, {-7, 22050, 2, 1002}, {3.3, 44100, 1, 300},
      {0, 32000, 2, 2048},    {30, 96000, 2, 2048}, {5, 44100, 4, 2048},  {-119.6, 44100, 1, 2048},
      {100, 44100, 2, 2048},
  };
  testsupport::TempDir dir;
  // The fixed seed repeats the same noise on each run, so a reported first difference can be found
  // again.
  std::mt19937 random(99);
  std::uniform_int_distribution<int> sample(-30000, 30000);
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = std::to_string(++number);
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " at " << c.rate << " Hz, " << c.channels
                                    << " channels, blocks of " << c.blockFloats);
    // At -119.6 the factor is held at 0.01 and each source frame lasts about 100 output frames:
    // 300 frames already give some 30,000, where 40,000 would give about four million.
    std::vector<int16_t> samples(static_cast<size_t>(c.pitch < -100 ? 300 : 40000) * c.channels);
    for (int16_t& s : samples) s = static_cast<int16_t>(sample(random));
    const std::string wave = dir.File(name + ".wav"), raw = dir.File(name + ".raw"), expected = dir.File("model.raw");
    enginetest::WriteWave16(wave, samples, c.channels, c.rate);
    testsupport::WriteFileBytes(raw, std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2));
    auto bus = SoundBus(wave, ",'pitch':" + Text(c.pitch));
    ASSERT_NE(bus, nullptr);
    const std::vector<float> rendered = enginetest::RenderAll(*bus, 1 << 24, c.blockFloats);
    const auto model = testsupport::RunPythonScript(
        kReference, {"model", raw, std::to_string(c.channels), std::to_string(c.rate), Text(c.pitch), expected});
    // All cases write the model to the same path, so after a failed script the previous case's
    // samples would still be there to compare with.
    ASSERT_EQ(model.exitCode, 0);
    const std::vector<float> reference = enginetest::ReadRaw(expected);
    ASSERT_EQ(rendered.size(), reference.size()) << "step " << model.output;
    // Comparing the four bytes of each float lets no rounding difference through, not even 0.0
    // against -0.0. Stopping at the first mismatch gives one message instead of thousands.
    size_t first = 0;
    while (first < rendered.size() && std::memcmp(&rendered[first], &reference[first], 4) == 0) ++first;
    EXPECT_EQ(first, rendered.size()) << "first difference at float " << first << ", step " << model.output;
  }
}

// The step is rounded to the nearest 1/4096. At 44.1 kHz, 1.99994 x 4096 is about 8191.7 and
// becomes 8192, exactly 2. At 48 kHz the rate ratio brings it to about 8916.2, which becomes 8916.
TEST(Resampler, PitchTwelvePeaksWhereTheStepPutsIt) {
  // 2^(12 x 0.0833295) is 1.99994; the 12-bit step makes it exactly 2 at 44.1 kHz and
  // 8916/4096 x 44100/48000 at 48 kHz.
  const struct {
    int rate;
    const char* peak;
  } cases[] = {{44100, "2000.0"}, {48000, "1999.9"}};
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    std::vector<int16_t> sine(static_cast<size_t>(c.rate) * 4);
    for (size_t i = 0; i < sine.size(); ++i)
      sine[i] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * 1000.0 * i / c.rate)));
    const std::string wave = dir.File(std::to_string(c.rate) + ".wav"), out = dir.File("out.raw");
    enginetest::WriteWave16(wave, sine, 1, c.rate);
    auto bus = SoundBus(wave, ",'pitch':12");
    ASSERT_NE(bus, nullptr);
    enginetest::WriteRaw(out, enginetest::RenderAll(*bus, 1 << 24));
    const auto peak = testsupport::RunPythonScript(kReference, {"peak", out});
    ASSERT_EQ(peak.exitCode, 0);
    char rounded[16];
    // The two expected peaks lie about 0.1 Hz apart, so one decimal is needed to tell them apart.
    std::snprintf(rounded, sizeof rounded, "%.1f", std::stod(peak.output));
    EXPECT_STREQ(rounded, c.peak) << peak.output;
  }
}

TEST(Resampler, ThePitchFactorIsRaisedToOneHundredth) {
  testsupport::TempDir dir;
  const std::string wave = dir.File("in.wav");
  // At 41/4096 of a source frame per output frame, 1000 frames last about 99,900, so the file does
  // not run out during the three passes.
  enginetest::WriteWave16(wave, std::vector<int16_t>(1000, 100), 1, 44100);
  auto bus = SoundBus(wave, ",'pitch':-119.6");  // a factor of about 0.001
  ASSERT_NE(bus, nullptr);
  std::vector<float> block(enginetest::kBlockFloats);
  int frames = 0;
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(bus->Render(block.data(), enginetest::kBlockFloats), enginetest::kBlockFloats);
    frames += enginetest::kBlockFloats / 2;
    EXPECT_FLOAT_EQ(bus->pitchFactor, 0.01f);
    // The phase is the low 12 bits of the summed steps and carries over from block to block. After
    // 1024 frames 41 x 1024 = 41984 leaves 1024, while steps of 40.96 would leave about 983.
    EXPECT_EQ(bus->resamplePhase, (41 * frames) & 4095);  // 41, not 40.96, per frame
  }
}

}  // namespace
