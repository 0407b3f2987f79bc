// Tests of whole-pixel points and rectangles.
#include "base/geometry.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(Rect, EdgesAreInclusive) {
  TRect r(10, 20, 5, 8);
  EXPECT_EQ(r.GetRight(), 14);
  EXPECT_EQ(r.GetBottom(), 27);
  r.SetRight(14);
  r.SetBottom(27);
  EXPECT_EQ(r, TRect(10, 20, 5, 8));
  r.SetX(12);  // moving x keeps the width, so the right edge moves
  EXPECT_EQ(r.GetRight(), 16);
  r.SetRight(11);  // nothing normalises a negative width
  EXPECT_EQ(r.GetWidth(), 0);
  r.SetRight(9);
  EXPECT_EQ(r.GetWidth(), -2);
  EXPECT_FALSE(TRect(0, 0, 0, 1).IsZero());
  EXPECT_TRUE(TRect().IsZero());
}

struct IntersectCase {
  TRect a, b, overlap;
  bool intersects;
};

TEST(Rect, IntersectAndIntersects) {
  const IntersectCase cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 0}, false},  // touching
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
      {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},       // inside
      {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 20, 0, 0}, false},  // x, y keep the moved values
      {{0, 0, 10, 10}, {9, 9, 1, 1}, {9, 9, 1, 1}, true},       // one shared pixel
  };
  for (const auto& c : cases) {
    TRect r = c.a;
    r.Intersect(c.b);
    EXPECT_EQ(r, c.overlap) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
  }
}

TEST(Rect, ContainsReachesOneBeyondTheFarEdges) {
  const TRect r(0, 0, 10, 10);
  for (TPoint p : {TPoint(0, 0), TPoint(9, 9), TPoint(10, 10), TPoint(10, 0)}) EXPECT_TRUE(r.Contains(p));
  for (TPoint p : {TPoint(-1, 0), TPoint(0, 11), TPoint(11, 5), TPoint(5, -1)}) EXPECT_FALSE(r.Contains(p));
}

TEST(Rect, IsNearAndCombine) {
  const TRect a(0, 0, 10, 10);
  EXPECT_FALSE(a.IsNear({12, 0, 5, 10}, 2));
  EXPECT_TRUE(a.IsNear({12, 0, 5, 10}, 3));
  EXPECT_TRUE(a.IsNear({10, 0, 5, 10}, 1));   // touching is a gap of 1
  EXPECT_FALSE(a.IsNear({0, 12, 10, 5}, 2));  // vertical gap counts too

  TRect combined(1, 2, 3, 4);
  EXPECT_TRUE(a.Combine({10, 0, 5, 10}, 1, false, combined));
  EXPECT_EQ(combined, TRect(0, 0, 15, 10));
  EXPECT_TRUE(TRect(10, 0, 5, 10).Combine(a, 1, false, combined));
  EXPECT_EQ(combined, TRect(0, 0, 15, 10));
  // Strict: no wider and no higher than the larger input.
  EXPECT_FALSE(a.Combine({0, 5, 10, 10}, 0, true, combined));
  EXPECT_TRUE(a.Combine({2, 2, 5, 5}, 0, true, combined));
  EXPECT_EQ(combined, a);

  // Failures leave the output as it was and log what used to be thrown.
  testsupport::TLogCapture log;
  combined = TRect(1, 2, 3, 4);
  EXPECT_FALSE(a.Combine({10, 0, 5, 10}, 1, true, combined));
  EXPECT_FALSE(a.Combine({10, 0, 5, 10}, 0, false, combined));
  EXPECT_EQ(combined, TRect(1, 2, 3, 4));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(": combined(a,b): strict combination not available")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(
      ": combined(a,b): a and b don't satisfy adjacency requirements (are the coords normalized?)"))
      << lines[1];
}

TEST(Rect, IntersectFloat) {
  const TRect r(0, 0, 10, 10);
  TFloatRect out;
  EXPECT_TRUE(r.IntersectFloat({5.5f, 5.5f, 10, 10}, out));
  EXPECT_EQ(out.x, 5.5f);
  EXPECT_EQ(out.y, 5.5f);
  EXPECT_EQ(out.width, 4.5f);
  EXPECT_EQ(out.height, 4.5f);

  EXPECT_FALSE(r.IntersectFloat({20, 20, 5, 5}, out));
  EXPECT_EQ(out.width, 0);
  EXPECT_EQ(out.height, 0);
  EXPECT_EQ(out.x, 20);

  // A float rectangle left of and above the integer one keeps the integer origin.
  EXPECT_TRUE(TRect(4, 4, 4, 4).IntersectFloat({0, 0, 6.5f, 10}, out));
  EXPECT_EQ(out.x, 4);
  EXPECT_EQ(out.width, 2.5f);
  EXPECT_EQ(out.height, 4);

  // A NaN width drops out of the edge minimum.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  r.IntersectFloat({2, 2, nan, 3}, out);
  EXPECT_EQ(out.width, 8);
  EXPECT_EQ(out.height, 3);
}

TEST(Point, ArithmeticAndFloatRuleTruncatesTowardZero) {
  TPoint p(7, -7);
  EXPECT_EQ(p * 0.5f, TPoint(3, -3));
  EXPECT_EQ(p / 2.0f, TPoint(3, -3));
  EXPECT_EQ(TPoint(10, 10) * 0.29f, TPoint(2, 2));  // 2.9 in floats
  p *= 3.0f;
  EXPECT_EQ(p, TPoint(21, -21));
  p /= 4.0f;
  EXPECT_EQ(p, TPoint(5, -5));
  EXPECT_EQ(-p, TPoint(-5, 5));
  EXPECT_EQ(p + TPoint(1, 2) - TPoint(10, 10), TPoint(-4, -13));
  EXPECT_TRUE(TPoint(1, 2) != TPoint(1, 3));
  // Beyond int, and division by 0, saturate instead of being undefined.
  EXPECT_EQ(TPoint(1, -1) / 0.0f, TPoint(INT_MAX, INT_MIN));
  EXPECT_EQ(TPoint(0, 0) / 0.0f, TPoint(0, 0));
  EXPECT_EQ(TPoint(INT_MAX, 0) * 4.0f, TPoint(INT_MAX, 0));
}

}  // namespace
