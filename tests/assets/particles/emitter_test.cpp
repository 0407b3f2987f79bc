// Tests of the generator, the curves, the emitter clock and the shapes' birth positions,
// against an independent numpy model where there is one.
#include "assets/particles/emitter.h"
#include "assets/particles/particle.h"
#include "assets/particles/particle_random.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

const std::string kReference = testsupport::SourceDir() + "/tests/assets/particles/particle_reference.py";

/// Puts the process-wide generator back as it was, so that tests do not see each other's draws.
class GeneratorScope : public ::testing::Test {
protected:
  void SetUp() override { saved_ = GetParticleRandom(); }
  void TearDown() override { GetParticleRandom() = saved_; }
  ParticleRandom saved_;
};

TEST(ParticleRandom, StartsAtTheSeedingHashOfItsSeedAndSeedsTheSame) {
  ParticleRandom fresh;
  EXPECT_EQ(fresh.GetSeed(), 0xCBBF7A440139408DULL);
  EXPECT_EQ(fresh.GetState(), 0xCD445185C9CE1404ULL);
  ParticleRandom seeded;
  seeded.Seed(0xCBBF7A440139408DULL);
  EXPECT_EQ(seeded.GetState(), 0xCD445185C9CE1404ULL);
  // Shifts and exclusive ors of 0 give 0 again, so a zero state would repeat the same draw for
  // ever. Seed 0 must therefore be hashed to something else.
  seeded.Seed(0);
  EXPECT_NE(seeded.GetState(), 0u) << "the state of xorshift must never be 0";
}

TEST(ParticleRandom, FirstMillionDrawsEqualTheNumpyModel) {
  // The script starts from the state that a fresh generator holds, as checked in the test above,
  // and prints each draw as eight raw bytes.
  const auto result = testsupport::RunPythonScript(kReference, {"draws", "1000000", "0xCD445185C9CE1404"});
  ASSERT_EQ(result.exitCode, 0);
  ASSERT_EQ(result.output.size(), 8000000u);
  ParticleRandom random;
  for (size_t i = 0; i < 1000000; ++i) {
    uint64_t expected = 0;
    // Copied because the bytes of a string need not be aligned for a 64-bit read.
    std::memcpy(&expected, result.output.data() + i * 8, 8);
    const uint64_t drawn = random.Next();
    // Stops at the first difference, since every later draw depends on the state and would differ
    // as well.
    if (drawn != expected) FAIL() << "draw " << i << ": " << drawn << " instead of " << expected;
  }
}

// A curve is written as its values, then its keys. For values 2, 4, 8 at keys 0, 1, 3, x = 2 lies
// halfway along the second segment and gives 4 + 4 / 2 = 6. Above the last key the last value
// holds, and NaN gives that value too.
TEST(ValueCurve, EvaluatesPointsSegmentsAndTheEnds) {
  const struct {
    TValueCurve curve;
    float x, expected;
  } cases[] = {
      {{}, 0.3f, 0},
      {{{7}, {0}}, -5, 7},
      {{{2, 4}, {0, 1}}, 0.5f, 3},
      {{{2, 4}, {0, 1}}, -1, 0},  // the first segment goes on below the first key
      {{{2, 4}, {0, 1}}, 2, 4},
      {{{2, 4}, {0, 1}}, NAN, 4},
      {{{2, 4, 8}, {0, 1, 3}}, 2, 6},
      {{{1, 5}, {0.5f, 0.5f}}, 0.5f, 1},  // equal keys count as one apart
      {{{1, 5}, {0.5f}}, 2, 5},  // a key short: the last value holds
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.x), c.expected) << c.x;
  // Both curves are constant, so a quarter of the way from 2 to 6 is 3.
  EXPECT_FLOAT_EQ(MixCurves({{2}, {0}}, {{6}, {0}}, 0, 0.25f), 3);
}

TEST(ColorCurve, TruncatesEachChannel) {
  // Here the keys come first and the colours second, the other way round from TValueCurve.
  // Halfway, green and blue are both 127.5, which is cut to 0x7F.
  const TColorCurve curve{{0, 1}, {0x0000FF, 0xFF00FF00}};
  EXPECT_EQ(curve.Evaluate(0.5f), 0x007F7Fu);
  EXPECT_EQ(curve.Evaluate(2), 0x00FF00u) << "the top byte is dropped";
  // Going on below the first key would give green -255 and blue 510, which are held at 0 and 255.
  EXPECT_EQ(curve.Evaluate(-1), 0x0000FFu) << "extrapolation stays within the bytes";
  EXPECT_EQ(TColorCurve().Evaluate(0.5f), 0u);
}

TEST(ParticleAtan2, WithinFiveThousandthsOfAtan2OnAGrid) {
  float worst = 0;
  for (int i = 0; i < 1000; ++i)
    for (int j = 0; j < 1000; ++j) {
      // The grid runs from -50 to 49.9 on both axes, so all four quadrants are covered.
      const float y = -50 + 0.1f * static_cast<float>(i), x = -50 + 0.1f * static_cast<float>(j);
      // Angles count up to a whole turn.
      const double d = std::remainder(double(ParticleAtan2(y, x)) - std::atan2(double(y), double(x)), 2 * M_PI);
      worst = std::max(worst, static_cast<float>(std::fabs(d)));
    }
  EXPECT_LT(worst, 0.005f);
  EXPECT_FLOAT_EQ(ParticleAtan2(1, 0), M_PI / 2);
  // The angle of the negative x axis may come out as pi or minus pi, and the remainder accepts
  // both.
  EXPECT_NEAR(std::remainder(ParticleAtan2(0, -1) - M_PI, 2 * M_PI), 0, 1e-6);
}

TEST(Emitter, ClockLoopsOrStopsAtTheEnd) {
  Emitter once;
  once.loops = 1;
  once.duration = 2;
  // Fifty steps of 0.05 make 2.5 s, past the 2 s duration, so the clock must have stopped at 1 and
  // not run on.
  for (int i = 0; i < 50; ++i) once.Advance(0.05f);
  EXPECT_FLOAT_EQ(once.progress, 1);
  EXPECT_EQ(once.loopCount, 1);
  Emitter forever;
  forever.duration = 2;
  // Forty-one steps make 2.05 s, which leaves a progress of about 0.025 in the second round.
  for (int i = 0; i < 41; ++i) forever.Advance(0.05f);
  EXPECT_LT(forever.progress, 0.1f) << "restarted after 2 s";
}

class Shapes : public GeneratorScope {};

TEST_F(Shapes, BirthPositionsEqualTheNumpyModel) {
  const uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto result = testsupport::RunPythonScript(kReference, {"shapes", std::to_string(state)});
  ASSERT_EQ(result.exitCode, 0);
  std::istringstream lines(result.output);
  std::string type;
  double x = 0, y = 0;
  std::string current;
  std::unique_ptr<Emitter> emitter;
  int checked = 0;
  while (lines >> type >> x >> y) {
    // The script prints the births of one type in a row, so a new name means a new emitter. Later
    // births of a type go on from the generator's current state, as in the model.
    if (type != current) {
      current = type;
      emitter = CreateEmitter(type);
      ASSERT_TRUE(emitter) << type;
      emitter->centerX = 10;
      emitter->centerY = 20;
      emitter->length = 8;
      emitter->angle = 0.5f;
      emitter->sizeX = 30;
      emitter->sizeY = 40;
      emitter->radius = 10;
      emitter->innerRadius = 4;
      emitter->Advance(0);
      // Set after Advance, so that nothing done while preparing the emitter can shift the draws
      // compared with the model.
      GetParticleRandom().SetState(state);
    }
    TParticle particle;
    emitter->SpawnParticle(particle);
    EXPECT_NEAR(particle.x, x, 1e-4) << type;
    EXPECT_NEAR(particle.y, y, 1e-4) << type;
    ++checked;
  }
  // Guards against a script that prints too few lines, which would otherwise pass unnoticed.
  EXPECT_EQ(checked, 25);
}

TEST_F(Shapes, SquareKeepsOutOfTheInnerBandAndBasicLeavesTheSlotWhereItWas) {
  SquareEmitter square;
  square.radius = 10;
  square.innerRadius = 4;
  for (int i = 0; i < 2000; ++i) {
    TParticle particle;
    square.SpawnParticle(particle);
    // Both coordinates keep their distance from the centre lines, so what stays empty is a cross
    // and not just an inner square: (9, 0) is ruled out as well.
    ASSERT_GE(std::fabs(particle.x), 4);
    ASSERT_GE(std::fabs(particle.y), 4);
    ASSERT_LE(std::fabs(particle.x), 10);
  }
  // The basic emitter has no shape and leaves the position as it finds it, so a reused slot keeps
  // its old place.
  Emitter basic;
  TParticle particle;
  particle.x = 3;
  particle.y = 4;
  basic.SpawnParticle(particle);
  EXPECT_EQ(particle.x, 3);
  EXPECT_EQ(particle.y, 4);
}

TEST_F(Shapes, ImageEmitterBornOnOpaquePixelsWithTheirColour) {
  testsupport::TempDir dir;
  const std::string opaque = dir.File("dots.png"), clear = dir.File("clear.png");
  // Two opaque pixels, one half transparent (alpha 100) and the rest clear, in a 6 x 4 picture.
  const auto made = testsupport::RunCommand(
      "convert -size 6x4 xc:none -fill '#FF0000' -draw 'point 1,1' -fill '#00FF00' -draw 'point 4,2' "
      "-fill 'rgba(0,0,255,0.39)' -draw 'point 2,3' " + testsupport::ShellQuote(opaque) +
      " && convert -size 5x5 xc:none " + testsupport::ShellQuote(clear));
  ASSERT_EQ(made.exitCode, 0);
  ImageEmitter image;
  image.centerX = 100;
  image.centerY = 200;
  image.LoadImage(opaque, ImageEmitter::kColor);
  // The half transparent pixel is not taken as a birth point, so two of the three drawn pixels
  // remain.
  ASSERT_EQ(image.spawnPoints.size(), 2u);
  EXPECT_EQ(image.spawnPoints[0], std::make_pair(1.0f, 1.0f));
  EXPECT_EQ(image.spawnPoints[1], std::make_pair(4.0f, 2.0f));
  for (int i = 0; i < 20; ++i) {
    TParticle particle;
    image.SpawnParticle(particle);
    // A point is shifted by half the picture's size and then by the centre. The other point gives
    // x = 4 - 3 + 100 = 101, and the heights are 1 - 2 + 200 = 199 and 2 - 2 + 200 = 200.
    const bool first = particle.x == 98;  // 1 - 6 / 2 + 100
    EXPECT_EQ(particle.y, first ? 199 : 200);
    EXPECT_EQ(particle.red, first ? 255 : 0);
    EXPECT_EQ(particle.green, first ? 0 : 255);
  }
  ImageEmitter empty;
  empty.LoadImage(clear, ImageEmitter::kAlpha);
  EXPECT_TRUE(empty.spawnPoints.empty());
  // The same emitter then tries a file that does not exist, which must also leave it without
  // points and still usable.
  empty.LoadImage(dir.File("missing.png"), ImageEmitter::kAlpha);
  TParticle particle;
  particle.x = 7;
  empty.SpawnParticle(particle);
  EXPECT_EQ(particle.x, 7) << "without points it places like basic";
}

}  // namespace
