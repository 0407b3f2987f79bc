// The leaf's shelves and EQ against sox's treble, bass and equalizer on the same file, and the
// filters' recovery from broken history.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

using enginetest::ReadRaw;

// Compares the engine's filters with sox sample by sample, then checks that they leave the sound
// alone at zero and get over NaN. The stage test runs the render tool and sox as separate programs
// on one noise file and reads both raw outputs back; the other tests render in this process. The
// noise holds only values that survive the bus's decoding unchanged, so a difference comes from
// the filters and not from the input.
constexpr int kRate = 44100;

/// Stereo noise at 44.1 kHz as 32-bit floats that the bus decodes without loss, so that sox
/// and the bus filter the very same numbers.
std::vector<float> ExactNoise(int frames) {
  std::mt19937 random(1234);
  // The peak is about 0.4 of full scale. A gain of 2, the largest in the cases, brings that to
  // about 0.8, below the level at which sox clips.
  std::uniform_int_distribution<int> sample(-13000, 13000);
  std::vector<float> out;
  // Values that fail the round trip are dropped and others drawn, so the loop runs until enough
  // are kept, not a fixed number of times.
  while (out.size() < static_cast<size_t>(frames) * 2) {
    const int16_t s = static_cast<int16_t>(sample(random));
    const float value = enginetest::SampleToFloat(s);
    // The reader cuts value × 32767 toward zero: keep values that come back as s.
    if (static_cast<int>(std::trunc(static_cast<double>(value) * 32767.0)) == s) out.push_back(value);
  }
  return out;
}

/// A file of that noise, written where the test's folder is.
std::string NoiseFile(const testsupport::TempDir& dir, const std::vector<float>& noise) {
  const std::string wave = dir.File("noise.wav");
  testsupport::WriteFileBytes(wave, enginetest::WaveBytes(noise.data(), noise.size() * 4, 2, kRate, true));
  return wave;
}

std::string RenderTool() { return testsupport::BinaryDir() + "/tests/sound/engine/sound_render"; }

// The eq text goes into the command unquoted, so one string can carry several options, as the
// first band's does. The members become part of the description, which is quoted.
struct FilterCase {
  const char* name;
  const char* members;  // added to the description
  const char* eq;       // --eq option of the renderer, or ""
  std::string soxEffect;
};

// The factor is 40 and not 20 because callers pass the square root of the gain: for a gain of 2,
// 40 × log10(1.4142) is 6.02 dB, the same as 20 × log10(2).
double Db(double linear) { return 40.0 * std::log10(linear); }
// An amount of 50 gives 1 - √(50/101) = 0.296, which Db turns into -21.1 dB. Dividing by 101 keeps
// the result above 0 at the full amount of 100, where it is 0.005 or about -92 dB; at 0 the
// logarithm would have no finite value.
double ShelfGain(double amount) { return 1.0 - std::sqrt(amount / 101.0); }

TEST(LeafFilters, EachStageAloneMatchesSox) {
  testsupport::TempDir dir;
  const std::vector<float> noise = ExactNoise(kRate);
  const std::string wave = NoiseFile(dir, noise);
  char buffer[64];
  // Returns a copy of the text, as the next call writes over the shared buffer.
  auto fmt = [&](double value) {
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return std::string(buffer);
  };
  // Where a row sets a gain only, the sox side spells out the engine's defaults: 200 Hz for the
  // low shelf, 3000 Hz for the second band, 6000 Hz for the high shelf, and for the first band 500
  // Hz and a width of 200 octaves.
  const FilterCase cases[] = {
      {"lpf 50", ",'lpf':50", "", "treble " + fmt(Db(ShelfGain(50))) + " 500 0.75s"},
      {"lpf 100", ",'lpf':100", "", "treble " + fmt(Db(ShelfGain(100))) + " 500 0.75s"},
      {"hpf 30", ",'hpf':30", "", "bass " + fmt(Db(ShelfGain(30))) + " 500 0.75s"},
      {"low shelf", "", "lowGain=2", "bass " + fmt(Db(std::sqrt(2.0))) + " 200 0.75s"},
      {"first band", "", "mid1Gain=0.5 --eq mid1Center=1000 --eq mid1Width=1",
       "equalizer 1000 1o " + fmt(Db(std::sqrt(0.5)))},
      {"second band", "", "mid2Gain=1.8 --eq mid2Width=2", "equalizer 3000 2o " + fmt(Db(std::sqrt(1.8)))},
      {"band at its default width", "", "mid1Gain=0.7", "equalizer 500 200o " + fmt(Db(std::sqrt(0.7)))},
      {"high shelf", "", "highGain=0.3", "treble " + fmt(Db(std::sqrt(0.3))) + " 6000 0.75s"},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ours = dir.File("ours.raw"), theirs = dir.File("sox.raw");
    const std::string description = "[{'type':'sound','volume':0" + enginetest::Src(wave) + c.members + "}]";
    std::string command = RenderTool();
    if (*c.eq) command += std::string(" --eq ") + c.eq;
    ASSERT_EQ(testsupport::RunCommand(command + " " + testsupport::ShellQuote(description) + " " + ours).exitCode, 0);
    // The option -D rules out dither, whose noise would count as a difference, and the output is
    // raw 32-bit float like the renderer's.
    ASSERT_EQ(testsupport::RunCommand("sox -V1 -D " + wave + " -t raw -e floating-point -b 32 " + theirs + " " +
                                      c.soxEffect)
                  .exitCode,
              0);
    const std::vector<float> rendered = ReadRaw(ours), reference = ReadRaw(theirs);
    ASSERT_EQ(rendered.size(), reference.size());
    double worst = 0;
    for (size_t i = 0; i < rendered.size(); ++i) worst = std::max(worst, std::fabs(double(rendered[i]) - reference[i]));
    EXPECT_LT(worst, 1e-4);
    // Two programs that both left the noise alone would agree as well, so the output must also
    // differ from the input, by a hundred times the tolerance above.
    double change = 0;
    for (size_t i = 0; i < rendered.size(); ++i) change = std::max(change, std::fabs(double(rendered[i]) - noise[i]));
    EXPECT_GT(change, 1e-2) << "the stage did nothing";
  }
}

TEST(LeafFilters, AllAmountsZeroGiveTheInputBitForBit) {
  testsupport::TempDir dir;
  const std::vector<float> noise = ExactNoise(5000);
  auto bus = enginetest::SoundBus(enginetest::Src(NoiseFile(dir, noise)) + ",'lpf':0,'hpf':0");
  ASSERT_NE(bus, nullptr);
  // The limit of 1048576 floats is far above the 10000 in the file, so the render stops at the end
  // of the file and the sizes must match.
  const std::vector<float> rendered = enginetest::RenderAll(*bus, 1 << 20);
  ASSERT_EQ(rendered.size(), noise.size());
  EXPECT_EQ(std::memcmp(rendered.data(), noise.data(), noise.size() * 4), 0);
}

TEST(LeafFilters, BrokenHistoryRecoversInTheNextBlock) {
  testsupport::TempDir dir;
  // The noise has to last for the six blocks rendered below, as a file that ended early would fail
  // the size checks.
  auto bus = enginetest::SoundBus(enginetest::Src(NoiseFile(dir, ExactNoise(20000))) + ",'lpf':60,'hpf':20");
  ASSERT_NE(bus, nullptr);
  auto& leaf = static_cast<soundengine::AudioSourceBus&>(*bus);
  bus->eq.mid1Gain = 2;
  std::vector<float> block(enginetest::kBlockFloats);
  ASSERT_EQ(bus->Render(block.data(), enginetest::kBlockFloats), enginetest::kBlockFloats);
  // Each stage feeds its past output back in, so a single NaN there would keep all later samples
  // NaN unless the history is thrown away. One input and one output value are spoilt in every
  // stage, and the very next block must be finite.
  for (auto& channel : leaf.GetProcessor().stages)
    for (soundengine::Biquad& stage : channel) stage.y1 = stage.x2 = NAN;
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(bus->Render(block.data(), enginetest::kBlockFloats), enginetest::kBlockFloats);
    for (float sample : block) ASSERT_TRUE(std::isfinite(sample)) << "pass " << pass;
  }
  // A broken EQ parameter spoils one block only.
  bus->eq.mid1Center = NAN;
  // The samples of this block are not looked at, since the bad centre is still in force. The next
  // block must be finite again, which takes both new coefficients and a clean history.
  bus->Render(block.data(), enginetest::kBlockFloats);
  bus->eq.mid1Center = 1000;
  ASSERT_EQ(bus->Render(block.data(), enginetest::kBlockFloats), enginetest::kBlockFloats);
  for (float sample : block) ASSERT_TRUE(std::isfinite(sample));
}

}  // namespace
