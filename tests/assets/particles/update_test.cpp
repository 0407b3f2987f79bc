// Tests of a system's update with fixed ticks: births, reuse of slots, the frame-time cap and
// the states of a fixture system.
#include "assets/particles/particles.h"
#include "assets/particles/particle_random.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const std::string kGolden = testsupport::SourceDir() + "/tests/assets/particles/golden/update_states.txt";

TValueCurve Constant(float value) { return {{value, value}, {0, 1}}; }
std::pair<TValueCurve, TValueCurve> Fixed(float value) { return {Constant(value), Constant(value)}; }

class ParticleUpdate : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = GetParticleRandom();
    GetParticleRandom() = ParticleRandom();
    system_.lastTick = 1000;
    tick_ = 1000;
  }
  void TearDown() override { GetParticleRandom() = saved_; }

  /// A point emitter at (100, 50): lives of 2 s, two pixels a frame along +x, fading out and
  /// turning from red to green over a life, one birth a frame.
  void MakeFixture() {
    auto point = std::make_unique<PointEmitter>();
    point->centerX = 100;
    point->centerY = 50;
    point->life = Fixed(2);
    point->velocity = Fixed(2);
    point->size = {Constant(10), Constant(20)};
    point->visibility = Fixed(1);
    point->velocityOverLife = Constant(1);
    point->sizeOverLife = Constant(1);
    point->visibilityOverLife = {{1, 0}, {0, 1}};
    point->colorOverLife = {{0, 1}, {0x0000FF, 0x00FF00}};
    point->numberOfEmitted = Constant(1);
    system_.emitter = std::move(point);
    system_.creationRate = 5;
    system_.maximum = 200;
    system_.frames.emplace_back();
  }
  void Step(uint32_t ms) {
    tick_ += ms;
    system_.UpdateAt(tick_);
  }
  std::string States() const {
    std::string text;
    char line[160];
    for (const TParticle& p : system_.particles) {
      std::snprintf(line, sizeof(line), "%.3f %.3f age %.3f alpha %.3f rgb %d %d %d image %d size %.3f\n", p.x, p.y,
                    p.age, p.alpha, p.red, p.green, p.blue, static_cast<int>(p.imageIndex), p.size);
      text += line;
    }
    return text;
  }

  TParticles system_;
  uint32_t tick_ = 0;
  ParticleRandom saved_;
};

TEST_F(ParticleUpdate, FixtureStatesAfterOneTenAndHundredUpdates) {
  MakeFixture();
  std::string states;
  for (int n = 1; n <= 100; ++n) {
    Step(16);
    if (n == 1 || n == 10 || n == 100) states += "after " + std::to_string(n) + "\n" + States();
  }
  std::ifstream golden(kGolden);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(states, expected.str());
  // The oldest particle, born at the second update, has moved 2 px for each 0.96 frame since.
  const TParticle& oldest = system_.particles.front();
  EXPECT_NEAR(oldest.x, 100.5 + 2 * 0.96 * 98, 1e-2);
  EXPECT_NEAR(oldest.age, 0.016 * 98, 1e-4);
}

TEST_F(ParticleUpdate, HalfABirthPerFrameGivesOneEverySecondUpdate) {
  MakeFixture();
  system_.emitter->numberOfEmitted = Constant(0.5f);
  std::vector<size_t> counts;
  for (int i = 0; i < 8; ++i) {
    Step(17);
    counts.push_back(system_.particles.size());
  }
  // Each update is 17 ms = 1.02 frames: 0.51 births, carried.
  EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 2, 2, 3, 3, 4}));
}

TEST_F(ParticleUpdate, LongPausesCountAsFiftyMilliseconds) {
  MakeFixture();
  Step(300);
  ASSERT_EQ(system_.particles.size(), 3u) << "0.05 s is 3 frames, 3 births";
  Step(2000);
  EXPECT_NEAR(system_.particles.front().age, 0.05, 1e-6);
}

TEST_F(ParticleUpdate, FullSystemFreesExpiredSlotsInsteadOfReusingThem) {
  MakeFixture();
  system_.maximum = 10;
  system_.emitter->life = Fixed(0.1f);
  system_.emitter->numberOfEmitted = Constant(3);
  for (int i = 0; i < 4; ++i) Step(16);
  ASSERT_EQ(system_.liveCount, 10);
  ASSERT_EQ(system_.particles.size(), 10u);
  bool freed = false;
  for (int i = 0; i < 20; ++i) {
    Step(16);
    int held = 0;
    for (const TParticle& p : system_.particles) {
      held += !p.IsFree();
      freed = freed || p.IsFree();
    }
    ASSERT_EQ(held, system_.liveCount) << "update " << i;
    ASSERT_LE(system_.liveCount, 10);
  }
  EXPECT_TRUE(freed) << "an expired slot of a full system is freed, not reborn";
}

TEST_F(ParticleUpdate, CreationRateLimitsAppendedSlotsAndDefaultsNeverSpawn) {
  MakeFixture();
  system_.creationRate = 2;
  system_.emitter->numberOfEmitted = Constant(100);
  Step(16);
  EXPECT_EQ(system_.particles.size(), 2u);
  TParticles defaults;
  defaults.emitter = std::make_unique<PointEmitter>();
  defaults.emitter->numberOfEmitted = Constant(5);
  defaults.lastTick = 0;
  defaults.UpdateAt(16);
  EXPECT_TRUE(defaults.particles.empty());
}

TEST_F(ParticleUpdate, WithoutAnEmitterNothingHappens) {
  system_.maximum = 10;
  system_.creationRate = 10;
  Step(16);
  EXPECT_TRUE(system_.particles.empty());
  EXPECT_EQ(system_.lastTick, tick_);
}

TEST_F(ParticleUpdate, HugeOrEndlessNumbersStayBounded) {
  MakeFixture();
  system_.maximum = 2000000000;
  system_.creationRate = 2000000000;
  system_.emitter->numberOfEmitted = Constant(1e30f);
  Step(16);
  EXPECT_EQ(system_.particles.size(), static_cast<size_t>(kMaxParticles));
  system_.emitter->numberOfEmitted = Constant(NAN);
  Step(16);
  EXPECT_FALSE(std::isnan(system_.emitter->spawnCarry));
}

TEST_F(ParticleUpdate, ImagesAdvanceEveryIntervalUnlessRandom) {
  MakeFixture();
  system_.frames.resize(3);
  for (int i = 0; i < 3; ++i) Step(16);
  // imageInterval 0: every living particle steps to the next image at every update.
  EXPECT_EQ(system_.particles[0].imageIndex, 1u);
  system_.randomImage = true;
  Step(16);
  EXPECT_EQ(system_.particles[0].imageIndex, 1u);
}

}  // namespace
