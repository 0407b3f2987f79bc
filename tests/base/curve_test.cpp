// Tests of curves: the spline kinds, the speed sampling, the parameter lookup, the smallest
// curves and the cache.
#include "base/curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/fastatan.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(FastAtan2, FollowsAtan2WhereXDominatesAndKeepsItsQuirksElsewhere) {
  // |x| >= |y|: within the polynomial's error of the true angle, on every side.
  for (float x : {1.0f, -1.0f, 7.0f, -0.25f})
    for (float k : {-1.0f, -0.6f, -0.1f, 0.0f, 0.3f, 1.0f})
      EXPECT_NEAR(FastAtan2(k * std::fabs(x), x), std::atan2(k * std::fabs(x), x), 0.006f) << x << " " << k;
  const struct {
    float y, x, angle;
  } cases[] = {
      {5, 0, 2 * kPi},  {0, 0, 0},  {-5, 0, -2 * kPi},
      // |x| < |y|: the ordinary angle plus 2π with the sign of y.
      {2, 1, std::atan2(2.0f, 1.0f) + 2 * kPi},
      {2, -1, std::atan2(2.0f, -1.0f) + 2 * kPi},
      {-2, -1, std::atan2(-2.0f, -1.0f) - 2 * kPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(FastAtan2(c.y, c.x), c.angle, 0.006f) << c.y << " " << c.x;
}

TEST(Curve, OpenCurveOfFourCollinearPointsRunsBetweenTheInnerTwo) {
  const TCurve curve(TCurve::kOpenSpline, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  EXPECT_EQ(curve.GetSegments(), 1);
  EXPECT_EQ(curve.GetSamples(), (std::vector<float>{0, 1}));
  EXPECT_FLOAT_EQ(curve.GetLength(), 20);
  const struct {
    float x;
    TPoint point;
  } cases[] = {{0, {10, 0}}, {0.25f, {15, 0}}, {0.5f, {20, 0}}, {0.75f, {25, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(CurvePointAt(curve, c.x), c.point) << c.x;
    EXPECT_FLOAT_EQ(CurveDerivativeAt(curve, c.x).x, 10) << c.x;
    EXPECT_FLOAT_EQ(CurveDerivativeAt(curve, c.x).y, 0) << c.x;
    EXPECT_FLOAT_EQ(CurveDirectionAt(curve, c.x), 0) << c.x;
  }
}

TEST(Curve, ClosedCurvePassesThroughEveryPointAndReturnsToTheFirst) {
  const std::vector<TPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const TCurve curve(TCurve::kClosedSpline, square);
  EXPECT_EQ(curve.GetSegments(), 4);
  for (int j = 0; j <= 4; ++j) EXPECT_EQ(curve.PointAt(j / 4.0f), square[j % 4]) << j;
  // By symmetry the curve bulges outward between corners, through (50, -12.5).
  EXPECT_EQ(curve.PointAt(0.125f), TPoint(50, -12));
}

TEST(Curve, SamplesKeepAboutTenUnitsApartAlongTheCurve) {
  const TCurve curve(TCurve::kOpenSpline, {{0, 0}, {0, 0}, {300, 0}, {300, 400}, {600, 400}, {600, 400}});
  const std::vector<float>& s = curve.GetSamples();
  ASSERT_GT(s.size(), 50u);
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 1);
  EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  EXPECT_FLOAT_EQ(curve.GetLength(), 10.0f * s.size());
  // Sample j is reached at x = j / K, and neighbouring samples lie about 10 units apart.
  const float k = static_cast<float>(s.size());
  for (size_t j = 1; j + 1 < s.size(); ++j) {
    EXPECT_NEAR(curve.GetParameter(j / k), s[j], 1e-5f) << j;
    const TPoint a = curve.PointAt(s[j - 1]), b = curve.PointAt(s[j]);
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 10, 2.5) << j;
  }
  // The end is reached at x = (K - 1) / K; beyond it the last interval extrapolates.
  EXPECT_EQ(CurvePointAt(curve, (k - 1) / k), TPoint(600, 400));
  EXPECT_GT(curve.GetParameter(1.0f), 1.0f);
}

TEST(Curve, SplinePathJoinsItsGroups) {
  // Seven points: two groups, running from point 1 to 2 and from point 2 to 5.
  const std::vector<TPoint> p{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
  const TCurve curve(TCurve::kSplinePath, p);
  EXPECT_EQ(curve.GetSegments(), 2);
  EXPECT_EQ(curve.PointAt(0), p[1]);
  EXPECT_EQ(curve.PointAt(0.5f), p[2]);
  EXPECT_EQ(curve.PointAt(1), p[5]);
}

TEST(Curve, TooFewPointsStayAtTheFirstPoint) {
  const struct {
    int kind;
    std::vector<TPoint> points;
    TPoint at;
  } cases[] = {
      {TCurve::kOpenSpline, {}, {0, 0}},
      {TCurve::kOpenSpline, {{5, 6}}, {5, 6}},
      {TCurve::kOpenSpline, {{5, 6}, {7, 8}, {9, 9}}, {5, 6}},
      {TCurve::kClosedSpline, {}, {0, 0}},
      {TCurve::kSplinePath, {{1, 2}, {3, 4}, {5, 6}}, {1, 2}},
      {7, {{1, 2}}, {1, 2}},
  };
  for (const auto& c : cases) {
    const TCurve curve(c.kind, c.points);
    EXPECT_EQ(curve.GetSamples(), (std::vector<float>{0, 1})) << c.kind << " " << c.points.size();
    for (float x : {-1.0f, 0.0f, 0.5f, 3.0f}) {
      EXPECT_EQ(CurvePointAt(curve, x), c.at);
      EXPECT_EQ(CurveDirectionAt(curve, x), 0);
    }
  }
  // One point closed on itself: a segment of zero derivative.
  const TCurve one(TCurve::kClosedSpline, {{4, 4}});
  EXPECT_EQ(one.GetSegments(), 1);
  EXPECT_EQ(CurvePointAt(one, 0.3f), TPoint(4, 4));
}

TEST(Curve, AllPointsEqualGiveTwoSamples) {
  const TCurve curve(TCurve::kOpenSpline, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}});
  EXPECT_EQ(curve.GetSamples(), (std::vector<float>{0, 1}));
  EXPECT_FLOAT_EQ(curve.GetLength(), 20);
}

TEST(Curve, ParametersOutsideTheCurveExtrapolateTheEndSegments) {
  const TCurve curve(TCurve::kOpenSpline, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  EXPECT_EQ(curve.PointAt(-0.5f), TPoint(0, 0));
  EXPECT_EQ(curve.PointAt(1.5f), TPoint(40, 0));
  // A position before the start (or NaN) is the start, not the last interval run on.
  for (float x : {-0.5f, -1e9f, std::nanf("")}) {
    EXPECT_FLOAT_EQ(curve.GetParameter(x), 0.0f) << x;
    EXPECT_EQ(CurvePointAt(curve, x), CurvePointAt(curve, 0)) << x;
  }
}

TEST(Curve, CoordinatesAreTruncatedTowardZero) {
  // Between -1 and 0 (and 2 and 3) on a line: u = 0.5 lies at (-0.5, 2.5).
  const TCurve curve(TCurve::kOpenSpline, {{-2, 1}, {-1, 2}, {0, 3}, {1, 4}});
  EXPECT_EQ(curve.PointAt(0.5f), TPoint(0, 2));
  EXPECT_EQ(curve.PointAt(0.1f), TPoint(0, 2));
}

TEST(Curve, PointsFarApartEndTheSamplingInsteadOfHanging) {
  const TCurve curve(TCurve::kOpenSpline, {{-2000000000, 0}, {-1000000000, 0}, {1000000000, 1}, {2000000000, 0}});
  EXPECT_EQ(curve.GetSamples().back(), 1);
  EXPECT_LE(curve.GetSamples().size(), (1u << 20) + 1);
}

TEST(CurveCache, KeepsACurvePerObjectUntilItsPointsChange) {
  const std::vector<TPoint> line{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  const TCurve* first = &GetCachedCurve(901, 0, line);
  EXPECT_EQ(&GetCachedCurve(901, 0, line), first);
  EXPECT_EQ(CurvePointAt(GetCachedCurve(901, 0, line), 0), TPoint(10, 0));
  // Another object, and the same id once its points or kind changed.
  EXPECT_NE(&GetCachedCurve(902, 0, line), first);
  const std::vector<TPoint> moved{{0, 5}, {10, 5}, {20, 5}, {30, 5}};
  EXPECT_EQ(CurvePointAt(GetCachedCurve(901, 0, moved), 0), TPoint(10, 5));
  EXPECT_EQ(GetCachedCurve(901, 1, moved).GetSegments(), 4);
  // Ids sharing a bucket stay apart.
  EXPECT_EQ(CurvePointAt(GetCachedCurve(901 + 128, 0, line), 0), TPoint(10, 0));
  EXPECT_EQ(CurvePointAt(GetCachedCurve(901, 1, moved), 0), TPoint(0, 5));
}

}  // namespace
