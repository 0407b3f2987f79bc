// Tests of segments, orientation, projection, angles and triangles; crossing checked against shapely.
#include "base/planegeometry.h"

#include "tests/base/geometry_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

// Integer plane geometry is checked against tables worked by hand, and segment crossing also
// against shapely on 100000 random pairs. Those pairs go out through a temporary file, and the
// answers come back as one character per pair, matched by position. In a CrossCase the segments
// are a-b and c-d; touching counts as crossing, lying on one line doesn't, even with an overlap.
struct CrossCase {
  TPoint a, b, c, d;
  bool cross;
};

TEST(Segments, CrossTouchAndCollinear) {
  const CrossCase cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
      {{0, 0}, {10, 0}, {5, 0}, {5, 5}, true},    // touching
      {{0, 0}, {10, 0}, {10, 0}, {10, 5}, true},  // end to end
      {{0, 0}, {10, 0}, {15, 0}, {15, 5}, false}, // on the line, beyond the end
      {{0, 0}, {10, 0}, {20, 0}, {30, 0}, false}, // collinear
      {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false},  // collinear, overlapping
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},  // parallel
      {{0, 0}, {10, 10}, {0, 1}, {4, 5}, false},
      // Beyond what 32-bit cross products hold.
      {{-1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, 1000000000}, {1000000000, -1000000000}, true},
      {{-1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, -999999999}, {1000000000, 1000000001}, false},
  };
  for (const auto& c : cases) {
    // Asked both ways round, because the answer must not depend on which segment comes first.
    EXPECT_EQ(SegmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.c.x << "," << c.c.y;
    EXPECT_EQ(SegmentsCross(c.c, c.d, c.a, c.b), c.cross) << c.c.x << "," << c.c.y;
  }
}

// Compares slopes by cross-multiplying, so vertical segments need no special case. Coordinates up
// to 100000 give differences up to 200000 and products up to 4e10, which is why the products are
// 64-bit.
bool Collinear(const TPoint& a, const TPoint& b, const TPoint& c) {
  return int64_t(b.x - a.x) * (c.y - a.y) == int64_t(b.y - a.y) * (c.x - a.x);
}

// Small coordinates give many touching and shared end points, large ones general positions.
TEST(SegmentsReference, CrossingAgreesWithShapely) {
  // The fixed seed repeats the same pairs on every run with the same library.
  std::mt19937 rng(5);
  testsupport::TempDir dir;
  std::ofstream in(dir.File("in"));
  std::vector<std::array<TPoint, 4>> pairs;
  while (pairs.size() < 100000) {
    // The range follows the number of accepted pairs, so a rejected draw is repeated at the same
    // range and each range ends up with 50000 pairs.
    const int range = pairs.size() % 2 ? 12 : 100000;
    std::uniform_int_distribution<int> coordinate(-range, range);
    std::array<TPoint, 4> s;
    for (TPoint& p : s) p = {coordinate(rng), coordinate(rng)};
    // Drops segments without length and pairs on one line. SegmentsCross answers false for
    // collinear segments even where they overlap, and the table above covers that rule.
    if (s[0] == s[1] || s[2] == s[3] || (Collinear(s[0], s[1], s[2]) && Collinear(s[0], s[1], s[3]))) continue;
    pairs.push_back(s);
    for (const TPoint& p : s) in << p.x << ' ' << p.y << ' ';
    in << '\n';
  }
  // Closing flushes the file; the reference would otherwise read a cut-off list.
  in.close();
  ASSERT_TRUE(RunGeometryReference({"segments-cross", dir.File("in"), dir.File("out")}));
  const std::string answers = testsupport::ReadFileBytes(dir.File("out"));
  ASSERT_EQ(answers.size(), pairs.size());
  int disagreements = 0, crossing = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& s = pairs[i];
    const bool ours = SegmentsCross(s[0], s[1], s[2], s[3]);
    crossing += ours;
    // The count rises on every mismatch, but only the first five are printed.
    if (ours != (answers[i] == '1') && disagreements++ < 5)
      ADD_FAILURE() << s[0].x << "," << s[0].y << " " << s[1].x << "," << s[1].y << " / " << s[2].x << ","
                    << s[2].y << " " << s[3].x << "," << s[3].y;
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(crossing, 10000);  // both answers are well represented
}

TEST(PlaneGeometry, OrientationBoxAndProjection) {
  EXPECT_EQ(PointOrientation({0, 0}, {10, 0}, {5, 5}), 1);  // (C - A) x (B - A) = -50
  EXPECT_EQ(PointOrientation({0, 0}, {10, 0}, {5, -5}), -1);
  EXPECT_EQ(PointOrientation({0, 0}, {10, 0}, {20, 0}), 0);
  // The x difference is 4000000000, too large for 32 bits, so widening must come before the
  // subtraction and not only before the product.
  EXPECT_EQ(PointOrientation({-2000000000, 0}, {2000000000, 1}, {0, 2000000000}), 1);
  EXPECT_EQ(PointOrientation({-2000000000, 0}, {2000000000, 1}, {0, -2000000000}), -1);

  // The corners come in any order, here with x falling and y rising, and the box includes its
  // edges.
  EXPECT_TRUE(PointInSegmentBox({10, 0}, {0, 5}, {0, 0}));
  EXPECT_TRUE(PointInSegmentBox({10, 0}, {0, 5}, {10, 5}));
  EXPECT_FALSE(PointInSegmentBox({10, 0}, {0, 5}, {11, 5}));

  struct Case {
    TPoint a, b, p, foot;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {3, 7}, {3, 0}},
      {{0, 0}, {10, 0}, {-5, 7}, {-5, 0}},  // beyond the segment
      {{0, 0}, {10, 10}, {10, 0}, {5, 5}},
      {{0, 0}, {3, 1}, {0, 5}, {1, 0}},     // (1.5, 0.5) truncated
      {{0, 0}, {-3, -1}, {0, -5}, {-1, 0}}, // toward zero
      {{4, 4}, {4, 4}, {9, 9}, {4, 4}},
  };
  // For a = (0, 0), b = (3, 1) and p = (0, 5) the share along the line is 5 / 10, which gives
  // (1.5, 0.5) and then (1, 0). When a equals b there is no direction and the point itself comes
  // back.
  for (const auto& c : cases) EXPECT_EQ(ProjectPointOnLine(c.a, c.b, c.p), c.foot) << c.p.x << "," << c.p.y;
  EXPECT_DOUBLE_EQ(DotFloat2({1.5f, 2}, {2, -3}), -3);
}

TEST(PlaneGeometry, VectorAngleInWholeDegrees) {
  struct Case {
    double dx, dy;
    int degrees;
  };
  // Angles grow from +x toward negative y. The fraction is cut from the angle to the x axis before
  // the quadrant is applied: (1, 0.5) makes 26.57, cut to 26, and 360 - 26 = 334, not 333. A zero
  // vector gives 270.
  const Case cases[] = {
      {1, 0, 0},      {0, -1, 90},    {-1, 0, 180},  {0, 1, 270},    {1, 1, 315},
      {1, -1, 45},    {-1, -1, 135},  {-1, 1, 225},  {1, 0.5, 334},  {0, 0, 270},
      {-1, 0.5, 206}, {1, -0.5, 26},  {-1, -0.5, 154},
  };
  for (const auto& c : cases) EXPECT_EQ(GetVectorAngle(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
}

TEST(Triangle, ContainsEdgesInEitherWinding) {
  const TTrianglePoint p0{0, 0}, p1{10, 0}, p2{0, 10};
  const TTriangle forward(&p0, &p1, &p2), backward(&p0, &p2, &p1);
  struct Case {
    TPoint p;
    bool inside;
  };
  const Case cases[] = {{{0, 0}, true},  {{5, 5}, true},  {{3, 3}, true},   {{6, 6}, false},
                        {{10, 0}, true}, {{-1, 0}, false}, {{0, 11}, false}, {{4, 6}, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(forward.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(backward.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  const TTrianglePoint q0{0, 0}, q1{5, 5}, q2{10, 10};
  const TTriangle flat(&q0, &q1, &q2);
  // With no area nothing is inside, not even a corner.
  EXPECT_FALSE(flat.Contains({5, 5}));

  // The area is taken once: moving a point later changes the test but not the area.
  TTrianglePoint m0{0, 0}, m1{10, 0}, m2{0, 10};
  const TTriangle cached(&m0, &m1, &m2);
  EXPECT_TRUE(cached.Contains({3, 3}));
  // The triangle holds pointers, so it sees these new values, and the points must outlive it. For
  // (3, 3) each share is 60 / 100, together 1.2 and outside; for (1, 1) they add up to 0.4.
  m1 = {20, 0};
  m2 = {0, 20};
  EXPECT_FALSE(cached.Contains({3, 3}));  // against the old area s = t = 0.6
  EXPECT_TRUE(cached.Contains({1, 1}));
}

}  // namespace
