// Random start values: the range cases, spans that wrap and sums that would overflow.
#include "data/game/game_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

TEST(GameValues, RandomValueStaysInItsRange) {
  std::set<int32_t> dice;
  for (int32_t r = 0; r < 60; ++r) {
    EXPECT_EQ(RandomValueInRange(r, 4, 4), 4);
    EXPECT_EQ(RandomValueInRange(r, 4, 3), 4);  // max = min - 1: span 0 counts as 1
    dice.insert(RandomValueInRange(r, 1, 6));
  }
  EXPECT_EQ(dice, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(RandomValueInRange(RAND_MAX, -3, 3), -3 + RAND_MAX % 7);
}

TEST(GameValues, SpansThatWrapFollowThirtyTwoBitArithmetic) {
  const struct {
    int32_t r, min, max, expected;
  } cases[] = {
      {12345, INT_MIN, INT_MAX, INT_MIN},  // the span wraps to 0 and counts as 1
      {20, 10, -10, 11},                   // span -19: 20 % -19 is 1
      {5, 0, -2, 0},                       // span -1
      {2, INT_MAX - 1, INT_MIN, INT_MIN},  // span 3; the sum wraps past INT_MAX
      {7, INT_MAX, INT_MIN, INT_MIN},      // span 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(RandomValueInRange(c.r, c.min, c.max), c.expected) << c.min << ".." << c.max;
}

}  // namespace
