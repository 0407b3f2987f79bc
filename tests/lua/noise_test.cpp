// The noise functions beside a float32 transcription of their description in numpy, and their
// lattice zeros and period.
#include "lua/noise.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

namespace {

// Compares the noise functions with values computed by a Python script, then checks their zeros
// and period directly. Random points go to the script as binary float records, its answers come
// back as one float per record, and each is held against the result of the function the record's
// kind selects. Kinds run from 1 to 6 and must mean the same functions here and in the script.
// Differences are measured in representable floats, not by a fixed epsilon.
float Evaluate(int kind, const float* p) {
  switch (kind) {
    case 1: return SimplexNoise1(p[0]);
    case 2: return SimplexNoise2(p[0], p[1]);
    case 3: return PerlinNoise1(p[0]);
    case 4: return PerlinNoise2(p[0], p[1]);
    case 5: return PerlinNoise3(p[0], p[1], p[2]);
    default: return PerlinNoise4(p[0], p[1], p[2], p[3]);
  }
}

// The distance in representable floats; values near 0 count from the smallest normal one, so
// that a sum that cancels to almost nothing is not a billion ulp away from its twin.
int64_t UlpDistance(float a, float b) {
  // Maps the bits to integers that rise with the float's value. Negative floats have the sign bit
  // set and are mirrored below zero, so -0.0 and 0.0 both give 0 and the smallest negative float
  // gives -1. The 64-bit result keeps the later subtraction from overflowing.
  const auto ordered = [](float f) {
    int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
  };
  // Must come before the bit comparison: 1e-38f and -1e-38f differ by 2e-38, under the limit of
  // about 4.7e-38, and count as equal although their mapped integers lie millions apart.
  if (std::fabs(a - b) <= 4 * 1.1754944e-38f) return 0;
  return std::llabs(ordered(a) - ordered(b));
}

TEST(Noise, MatchesTheNumpyTranscriptionAtAHundredThousandPoints) {
  constexpr int kPoints = 100000;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> wide(-600.0f, 600.0f), narrow(-3.0f, 3.0f);
  std::vector<float> records;
  for (int i = 0; i < kPoints; ++i) {
    records.push_back(static_cast<float>(1 + i % 6));
    // Four coordinates are drawn whatever the kind needs, so every record is five floats long.
    for (int k = 0; k < 4; ++k) records.push_back(i % 2 ? wide(random) : narrow(random));
  }
  testsupport::TempDir dir;
  {
    // The inner scope closes the stream, which flushes the points before the script opens the
    // file.
    std::ofstream out(dir.File("points"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * 4));
  }
  const auto result = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/lua/noise_reference.py",
                                                   {dir.File("points"), dir.File("values")});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::vector<float> expected(kPoints);
  std::ifstream in(dir.File("values"), std::ios::binary);
  in.read(reinterpret_cast<char*>(expected.data()), kPoints * 4);
  // A short answer file stops the test here; otherwise the unread tail would be compared as zeros.
  ASSERT_EQ(in.gcount(), kPoints * 4);
  int failures = 0;
  for (int i = 0; i < kPoints && failures < 10; ++i) {
    // Record i starts at float i * 5 with its kind: for i = 7 the kind is at 35 and the
    // coordinates start at 36.
    const float* p = &records[static_cast<size_t>(i) * 5 + 1];
    const int kind = static_cast<int>(records[static_cast<size_t>(i) * 5]);
    const float value = Evaluate(kind, p);
    if (UlpDistance(value, expected[i]) > 2) {
      ++failures;
      ADD_FAILURE() << "function " << kind << " at " << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3]
                    << ": " << value << ", numpy " << expected[i];
    }
  }
}

TEST(Noise, TheClassicFunctionsVanishAtPositiveLatticePointsAndRepeatEvery256) {
  for (float x : {1.0f, 2.0f, 37.0f, 255.0f}) {
    EXPECT_EQ(PerlinNoise1(x), 0.0f);
    EXPECT_EQ(PerlinNoise2(x, 3.0f), 0.0f);
    EXPECT_EQ(PerlinNoise3(x, 3.0f, 9.0f), 0.0f);
    EXPECT_EQ(PerlinNoise4(x, 3.0f, 9.0f, 1.0f), 0.0f);
  }
  EXPECT_EQ(SimplexNoise1(0.0f), 0.0f);
  // These values are multiples of a quarter, so adding 256 is exact in float32 (7.75 becomes
  // 263.75) and exact equality can be asked for.
  for (float x : {0.25f, 1.5f, 7.75f}) {
    EXPECT_EQ(PerlinNoise1(x), PerlinNoise1(x + 256.0f));
    EXPECT_EQ(PerlinNoise2(x, 0.5f), PerlinNoise2(x, 256.5f));
    EXPECT_EQ(PerlinNoise3(x, 0.5f, 1.25f), PerlinNoise3(x + 256.0f, 0.5f, 1.25f));
    EXPECT_EQ(PerlinNoise4(0.5f, x, 1.25f, 2.5f), PerlinNoise4(0.5f, x, 1.25f, 258.5f));
    EXPECT_EQ(SimplexNoise1(x), SimplexNoise1(x + 256.0f));
    // Shows that the equalities above do not hold merely because the function is zero everywhere.
    EXPECT_NE(PerlinNoise2(x, 0.5f), 0.0f);
  }
}

}  // namespace
