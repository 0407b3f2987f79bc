// The packed bit vector of bool-list fields.
#include "data/bitvector.h"

#include <gtest/gtest.h>

namespace {

// Checks the bit vector's growth, bounds, equality and copying against one repeating pattern, in
// which bit k is true when k % 3 is 1. The tests build their vectors and the values they expect
// from it, so a changed rule here also changes the conditions written out in them.
TBitVector Pattern(int count) {
  TBitVector bits;
  for (int k = 0; k < count; ++k) bits.PushBack(k % 3 == 1);
  return bits;
}

TEST(BitVector, BitsSurviveGrowthAcrossWords) {
  TBitVector bits = Pattern(200);
  ASSERT_EQ(bits.Count(), 200);
  for (int k = 0; k < 200; ++k) ASSERT_EQ(bits.Get(k), k % 3 == 1) << k;
  bits.Set(64, true);
  bits.Set(63, false);
  EXPECT_TRUE(bits.Get(64));
  EXPECT_FALSE(bits.Get(63));
  // Outside the count nothing is read or written.
  bits.Set(200, true);
  bits.Set(-1, true);
  EXPECT_FALSE(bits.Get(200));
  EXPECT_FALSE(bits.Get(-1));
  EXPECT_EQ(bits.Count(), 200);
}

TEST(BitVector, EqualityLooksOnlyAtBitsWithinTheCount) {
  EXPECT_EQ(Pattern(130), Pattern(130));
  // Bit 129 is false (129 % 3 is 0), so the two differ in their count alone.
  EXPECT_FALSE(Pattern(130) == Pattern(129));
  TBitVector reused = Pattern(130);
  reused.Clear();
  for (int k = 0; k < 65; ++k) reused.PushBack(k % 3 == 1);  // over old bits
  EXPECT_EQ(reused, Pattern(65));
  TBitVector flipped = Pattern(65);
  // Bit 64 is the last within the count, so equality must reach the end of it.
  flipped.Set(64, !flipped.Get(64));
  EXPECT_FALSE(flipped == Pattern(65));
  EXPECT_EQ(TBitVector(), TBitVector());
}

TEST(BitVector, CopiesAndMoves) {
  TBitVector copy = Pattern(100);
  copy = Pattern(3);
  EXPECT_EQ(copy, Pattern(3));
  copy = Pattern(300);
  EXPECT_EQ(copy, Pattern(300));
  copy = copy;  // self-assignment keeps the value
  EXPECT_EQ(copy, Pattern(300));
  TBitVector moved = std::move(copy);
  EXPECT_EQ(moved, Pattern(300));
  EXPECT_EQ(copy.Count(), 0);
  copy.PushBack(true);
  EXPECT_TRUE(copy.Get(0));
}

}  // namespace
