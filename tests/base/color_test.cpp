// Tests of the colour constructor and the packed-colour blend.
#include "base/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts c0 in the lowest byte, so Pack(1, 2, 3) is 0x030201. Arguments must be 0 to 255, as larger
// ones would run into the next channel.
uint32_t Pack(int c0, int c1, int c2, int top = 0) {
  return uint32_t(c0) | uint32_t(c1) << 8 | uint32_t(c2) << 16 | uint32_t(top) << 24;
}

TEST(Color, ConstructorKeepsLowBytes) {
  // 511 and -1 both have the low byte 255.
  const TColorRGBA c(255 + 256, -1, 0x1234, 0);
  EXPECT_EQ(c, TColorRGBA(255, 255, 0x34, 0));
  const TColorRGBA red(255, 0, 0, 255);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.a, 255);
}

TEST(Color, LerpBlendsChannelsAndDropsTheTopByte) {
  // The factor weights the first colour, and fractions are cut off: 255 * 0.5 = 127.5 gives 127.
  EXPECT_EQ(LerpColor(Pack(64, 128, 255, 0xAB), Pack(0, 0, 0, 0xCD), 0.5f), Pack(32, 64, 127));
  EXPECT_EQ(LerpColor(Pack(1, 2, 3), Pack(200, 100, 50), 1.0f), Pack(1, 2, 3));
  EXPECT_EQ(LerpColor(Pack(1, 2, 3), Pack(200, 100, 50), 0.0f), Pack(200, 100, 50));
  EXPECT_EQ(LerpColor(Pack(0, 100, 255), Pack(255, 0, 0), 0.25f), Pack(191, 25, 63));
}

TEST(Color, LerpClampsTSoChannelsNeverSpill) {
  const uint32_t a = Pack(255, 255, 255), b = Pack(0, 10, 255);
  struct Case {
    float t;
    uint32_t expected;
  };
  // NaN counts as 0, which gives the second colour.
  const Case cases[] = {{2.0f, a}, {1e30f, a}, {-1.0f, b}, {-INFINITY, b}, {NAN, b}};
  for (const auto& c : cases) EXPECT_EQ(LerpColor(a, b, c.t), c.expected) << c.t;
}

}  // namespace
