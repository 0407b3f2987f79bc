// Tests of the linear congruential random numbers.
#include "base/random.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Random, SequenceFollowsTheSeed) {
  SetRandomSeed(0x12345678);  // the state at program start
  EXPECT_EQ(Random(), 64094);
  EXPECT_EQ(Random(), 53206);
  EXPECT_EQ(Random(), 887);
  SetRandomSeed(0);
  EXPECT_EQ(Random(), 2471);
  EXPECT_EQ(Random(), 35299);
  EXPECT_EQ(Random(), 48534);
}

TEST(Random, BelowScalesTheRawNumber) {
  SetRandomSeed(0);
  EXPECT_EQ(RandomBelow(65536), 2471);
  EXPECT_EQ(RandomBelow(1), 0);
  EXPECT_EQ(RandomBelow(0), 0);
  // floor(48534 × n / 65536), also for n beyond 32767 and for negative n.
  struct Case {
    int n;
    int expected;
  };
  const Case cases[] = {{100, 74}, {40000, 29622}, {-100, -75}, {2000000000, 1481140136}};
  for (const auto& c : cases) {
    SetRandomSeed(0);
    Random();
    Random();
    EXPECT_EQ(RandomBelow(c.n), c.expected) << c.n;
  }
  SetRandomSeed(99);
  for (int i = 0; i < 1000; ++i) {
    const int r = RandomBelow(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
}

TEST(Random, SeedComesFromTheClock) {
  const time_t before = time(nullptr);
  const time_t seeded = SeedRandom();
  EXPECT_GE(seeded, before);
  EXPECT_LE(seeded, time(nullptr));
}

}  // namespace
