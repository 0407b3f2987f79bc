// The path tessellator's tables, mesh operations, run splitting, corner geometry and bad input.
#include "graphics/strokecorner.h"
#include "tests/graphics/strokefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const TStrokeColor kWhite{1, 1, 1, 1};

struct TExtent {
  double minX = 1e300, maxX = -1e300, minOpaqueX = 1e300, maxOpaqueX = -1e300;
};

TExtent Extent(const TStrokeMesh& mesh) {
  TExtent e;
  for (int32_t i = 0; i < mesh.GetCount(); ++i) {
    const double x = mesh.GetPoint(i).x;
    e.minX = std::min(e.minX, x);
    e.maxX = std::max(e.maxX, x);
    if (mesh.GetColor(i).a > 0) {
      e.minOpaqueX = std::min(e.minOpaqueX, x);
      e.maxOpaqueX = std::max(e.maxOpaqueX, x);
    }
  }
  return e;
}

TEST(StrokeTables, WidthGivesCoreAndFade) {
  const struct {
    double width, core, fade;
  } cases[] = {{0, 0.05, 0.768},  {0.5, 0.05, 0.768},  {1, 0.05, 0.768},       {1.5, 0.215, 0.924},
               {2, 0.38, 1.08},   {2.5, 0.67, 1.08},   {3, 0.96, 1.08},        {4.5, 1.67, 1.08},
               {5, 1.9, 1.08},    {5.5, 2.2, 1.08},    {6, 2.5, 1.08},         {12, 5.5, 1.08},
               {1e6, 499999.5, 1.08}};
  for (const auto& c : cases) {
    const TCoreAndFade cf = CoreAndFadeForWidth(c.width);
    EXPECT_NEAR(cf.core, c.core, 1e-12) << c.width;
    EXPECT_NEAR(cf.fade, c.fade, 1e-12) << c.width;
  }
  TStrokeOptions feathered;
  feathered.feather = true;
  feathered.featherFactor = 2;
  EXPECT_NEAR(CoreAndFadeForWidth(5, &feathered).fade, 2.16, 1e-12);
  feathered.noFeatherAtCore = true;
  EXPECT_NEAR(CoreAndFadeForWidth(5, &feathered).fade, 1.08, 1e-12);
}

TEST(StrokeTables, ThinAxisAlignedLinesSnapToPixelCentres) {
  for (const bool vertical : {true, false}) {
    TCollectingOptions o;
    const TStrokePoint a = vertical ? TStrokePoint{10, 5} : TStrokePoint{5, 10};
    const TStrokePoint b = vertical ? TStrokePoint{10, 30} : TStrokePoint{30, 10};
    StrokeLineSolid(&o.options, a, b, kWhite, 1.0);
    ASSERT_GT(o.mesh.GetCount(), 0);
    // Core half-width 0.5 around x + 0.5 and no fade: every vertex on the pixel's two edges.
    for (int32_t i = 0; i < o.mesh.GetCount(); ++i) {
      const TStrokePoint p = o.mesh.GetPoint(i);
      const double across = vertical ? p.x : p.y;
      EXPECT_TRUE(across == 10 || across == 11) << across;
    }
  }
  // Off the whole coordinates nothing moves.
  TCollectingOptions o;
  StrokeLineSolid(&o.options, {10.25, 5}, {10.25, 30}, kWhite, 1.0);
  EXPECT_FALSE(HasVertexNear(o.mesh, {10.75, 5}));
}

TEST(StrokeTables, CapKindsAndTheirModifiers) {
  // A horizontal line 10..50 of width 5: core 1.9, fade 1.08. Round caps walk their arc in
  // steps of 0.94 radians, so their tips fall short by up to 2.98 (1 - cos 0.47).
  const double arc = 0.33;
  const struct {
    int8_t cap;
    double minX, minOpaqueX, maxOpaqueX, maxX;
  } cases[] = {
      {kCapButt, 10, 11, 49, 50},          {kCapRound, 7.02, 8.1, 51.9, 52.98},
      {kCapSquare, 7.02, 8.02, 51.98, 52.98}, {kCapRect, 9, 10, 50, 51},
      {10, 10, 11, 50, 50},  // only the start capped
      {20, 10, 10, 49, 50},  // only the end
      {21, 10, 10, 51.9, 52.98},
      {30, 10, 10, 50, 50},
  };
  for (const auto& c : cases) {
    TCollectingOptions o(kJointBevel, c.cap);
    StrokeLineSolid(&o.options, {10, 20}, {50, 20}, kWhite, 5.0);
    const TExtent e = Extent(o.mesh);
    const bool roundStart = c.cap == kCapRound, roundEnd = c.cap % 10 == kCapRound;
    EXPECT_NEAR(e.minX, c.minX + (roundStart ? arc / 2 : 0), roundStart ? arc / 2 : 1e-3) << int(c.cap);
    EXPECT_NEAR(e.minOpaqueX, c.minOpaqueX + (roundStart ? arc / 2 : 0), roundStart ? arc / 2 : 1e-3) << int(c.cap);
    EXPECT_NEAR(e.maxOpaqueX, c.maxOpaqueX - (roundEnd ? arc / 2 : 0), roundEnd ? arc / 2 : 1e-3) << int(c.cap);
    EXPECT_NEAR(e.maxX, c.maxX - (roundEnd ? arc / 2 : 0), roundEnd ? arc / 2 : 1e-3) << int(c.cap);
  }
}

TEST(StrokeTables, ThinLinesFadeWithTheirWidth) {
  TCollectingOptions o;
  StrokeLineSolid(&o.options, {10.25, 5.25}, {40.25, 20.25}, kWhite, 0.5);
  float maxAlpha = 0;
  for (int32_t i = 0; i < o.mesh.GetCount(); ++i) maxAlpha = std::max(maxAlpha, o.mesh.GetColor(i).a);
  EXPECT_NEAR(maxAlpha, 127 / 255.0f, 1e-6);
}

TEST(StrokeMesh, AppendJumpAndAccessors) {
  TStrokeMesh strip(kStrokeStrip);
  for (int i = 0; i < 5; ++i) strip.Push({double(i), double(i * i)}, kWhite);
  TStrokeMesh list(kStrokeTriangles);
  list.Append(strip);
  ASSERT_EQ(list.GetCount(), 9);
  const int expected[9] = {0, 1, 2, 1, 2, 3, 2, 3, 4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(list.GetPoint(i).x, expected[i]);
  strip.Append(list);
  EXPECT_EQ(strip.GetCount(), 5);
  list.Append(list.GetCount() ? TStrokeMesh(kStrokeTriangles) : list);
  EXPECT_EQ(list.GetCount(), 9);

  strip.Jump();
  EXPECT_EQ(strip.GetCount(), 6);
  EXPECT_EQ(strip.GetPoint(5).x, 4);
  strip.Push({7, 7}, kWhite);
  EXPECT_EQ(strip.GetCount(), 8);
  strip.Push({8, 8}, kWhite);
  EXPECT_EQ(strip.GetCount(), 9);
  list.Jump();  // lists have no jumps
  EXPECT_EQ(list.GetCount(), 9);

  EXPECT_EQ(strip.GetPointFromEnd(-1).x, 8);
  EXPECT_EQ(strip.GetPointFromEnd(-100).x, 0);
  EXPECT_EQ(strip.GetPointFromEnd(5).x, 8);
  const int32_t at = strip.Push({1, 2}, {0.5f, 1.0f, 0.25f, 0.75f}, false);
  const uint32_t packed = strip.GetWords()[static_cast<size_t>(at) * 3 + 2];
  EXPECT_EQ(packed, PackRgba8(127, 255, 63, 191));
  strip.Push({1, 2}, kWhite, true);
  EXPECT_EQ(strip.GetColor(strip.GetCount() - 1).a, 0);
  strip.Clear();
  EXPECT_EQ(strip.GetCount(), 0);
  EXPECT_TRUE(strip.GetWords().empty());
}

TEST(StrokeRuns, GentleBendsBecomeOneStraightRun) {
  std::vector<TStrokePoint> points;
  for (int i = 0; i < 10; ++i) points.push_back({10.0 + 10 * i, 20 + 0.02 * i * i});
  TCollectingOptions o;
  StrokePathSolid(points.data(), kWhite, 2, static_cast<int32_t>(points.size()), &o.options);
  // Three strips of 2 (n - 1) vertices as triangles, and two pieces of 6 triangles and a
  // 4-triangle butt cap each.
  const int n = static_cast<int>(points.size());
  EXPECT_EQ(o.mesh.GetCount(), 3 * (2 * (n - 1) - 2) * 3 + 2 * (18 + 12));
}

TEST(StrokeRuns, ClosedPolygonOutlineOverlapsItsCapsAtTheFirstPoint) {
  const std::vector<TStrokePoint> points = {{10, 10}, {80, 14}, {60, 50}, {20, 40}, {10, 10}};
  TCollectingOptions o(kJointBevel, kCapRound);
  StrokePathSolid(points.data(), kWhite, 5, 5, &o.options);
  ASSERT_TRUE(AllFinite(o.mesh));
  // Both round caps reach out around the first point: the outline has no gap there.
  int caps = 0;
  for (int32_t i = 0; i < o.mesh.GetCount(); ++i) {
    const double distance = std::sqrt(SquaredDistance(o.mesh.GetPoint(i), {10, 10}));
    if (distance > 2.5 && distance < 2.99) ++caps;
  }
  EXPECT_GE(caps, 4);
  EXPECT_NEAR(Extent(o.mesh).minX, 10 - 2.98, 0.2);
}

TStrokeCorner Corner(TStrokePoint a, TStrokePoint b, TStrokePoint c, double width) {
  TStrokeCorner k;
  k.p[0] = a, k.p[1] = b, k.p[2] = c;
  for (int i = 0; i < 3; ++i) k.c[i] = kWhite, k.w[i] = width;
  return k;
}

TEST(StrokeCorners, ThinCornerIsTwoPieces) {
  TStrokeCorner k = Corner({10, 10}, {30, 10}, {30, 30}, 1.0);
  TStrokeOptions o;
  o.joint = kJointMiter;
  EXPECT_EQ(TessellateCorner(k, o, false, false), 0);
  EXPECT_EQ(k.mesh.GetCount(), 2 * 18);
}

TEST(StrokeCorners, RightAngleMiterReachesTheCrossingOfTheOuterEdges) {
  TStrokeCorner k = Corner({10, 10}, {30, 10}, {30, 30}, 5.0);
  TStrokeOptions o;
  o.joint = kJointMiter;
  ASSERT_EQ(TessellateCorner(k, o, false, false), 1);
  EXPECT_EQ(k.points[1].kind, kJointMiter);
  EXPECT_NEAR(k.points[1].miter.x, 1.9, 1e-9);
  EXPECT_NEAR(k.points[1].miter.y, -1.9, 1e-9);
  EXPECT_TRUE(HasVertexNear(k.mesh, {31.9, 8.1}));
  EXPECT_TRUE(HasVertexNear(k.mesh, {30 + 2.98, 10 - 2.98}));  // the faded miter tip
  EXPECT_TRUE(HasVertexNear(k.mesh, {28.1, 11.9}));            // the inner corner M - V
}

TEST(StrokeCorners, SharpMiterTurnsBevel) {
  // c = cos of the angle between the segments; 0.979386 is about 11.65 degrees.
  const struct {
    double degrees;
    int8_t kind;
  } cases[] = {{11.0, kJointBevel}, {12.5, kJointMiter}, {90.0, kJointMiter}};
  for (const auto& c : cases) {
    const double a = c.degrees * std::acos(-1.0) / 180;
    TStrokeCorner k = Corner({10, 10}, {60, 10}, {60 - 50 * std::cos(a), 10 + 50 * std::sin(a)}, 5.0);
    TStrokeOptions o;
    o.joint = kJointMiter;
    ASSERT_EQ(TessellateCorner(k, o, false, false), 1);
    EXPECT_EQ(k.points[1].kind, c.kind) << c.degrees;
  }
}

TEST(StrokeCorners, StraightOnHasNoVisibleJoint) {
  TStrokeCorner k = Corner({10, 10}, {30, 10}, {50, 10.0001}, 5.0);
  TStrokeOptions o;
  o.joint = kJointBevel;
  ASSERT_EQ(TessellateCorner(k, o, false, false), 1);
  const TCornerPoint& m = k.points[1];
  EXPECT_EQ(m.kind, kJointMiter);
  EXPECT_EQ(m.miter.x, m.core.x);
  EXPECT_EQ(m.miter.y, m.core.y);
  EXPECT_NEAR(std::fabs(m.core.y), 1.9, 1e-6);
  EXPECT_TRUE(AllFinite(k.mesh));
}

TEST(StrokeCorners, TurningBackIsOnePiece) {
  const struct {
    TStrokePoint a, b, c;
    int8_t joint;
    double minX, maxX;
  } cases[] = {
      // The second segment is the shorter: the piece P0..P1 with a butt end at the turn.
      {{10, 10}, {40, 10}, {20, 10}, kJointBevel, 10, 40},
      // The longer: the piece P1..P2 from the turn.
      {{30, 10}, {40, 10}, {10, 10}, kJointBevel, 10, 40},
      // Round joints put a round cap at the turning point (its arc in steps of 0.94 radians).
      {{30, 10}, {40, 10}, {10, 10}, kJointRound, 10, 42.98 - 0.15},
  };
  for (const auto& c : cases) {
    TStrokeCorner k = Corner(c.a, c.b, c.c, 5.0);
    TStrokeOptions o;
    o.joint = c.joint;
    EXPECT_EQ(TessellateCorner(k, o, false, false), 0);
    const TExtent e = Extent(k.mesh);
    EXPECT_NEAR(e.minX, c.minX, 1e-3);
    EXPECT_NEAR(e.maxX, c.maxX, c.joint == kJointRound ? 0.16 : 1e-3);
  }
}

TEST(StrokeCorners, ShortSegmentCutsTheInnerCorner) {
  // Width 12 (core 5.5) turning sharply into a 4.5-pixel second segment: its end's cross line
  // meets the first segment's inner core edge before the corner point.
  TStrokeCorner k = Corner({0, 20}, {40, 20}, {36, 22}, 12.0);
  TStrokeOptions o;
  o.joint = kJointBevel;
  ASSERT_EQ(TessellateCorner(k, o, false, false), 1);
  const TCornerPoint& m = k.points[1];
  EXPECT_TRUE(m.coreDegenerated);
  EXPECT_TRUE(m.previousFull);
  // The cut lies on the first segment's inner core edge (y = 20 + 5.5), across the second
  // segment's end.
  EXPECT_NEAR(m.coreCut.y, 25.5, 1e-9);
  EXPECT_NEAR(m.coreCut.x, 36 + 2.46 - (26.92 - 25.5) / 2, 0.05);
  EXPECT_TRUE(HasVertexNear(k.mesh, m.coreCut));
  EXPECT_FALSE(HasVertexNear(k.mesh, k.p[1] - m.miter));
  EXPECT_TRUE(AllFinite(k.mesh));
}

TEST(StrokeGeometry, IntersectLines) {
  const struct {
    TStrokePoint a1, a2, b1, b2;
    int result;
    TStrokePoint point;
  } cases[] = {
      {{0, 0}, {10, 0}, {0, 5}, {10, 5}, 0, {0, 0}},      // parallel
      {{0, 0}, {10, 0}, {4, 0}, {20, 0}, 2, {5, 0}},      // collinear: midpoint of A
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},    // crossing inside both
      {{0, 0}, {2, 2}, {0, 10}, {10, 0}, 3, {5, 5}},      // outside A
      {{0, 0}, {10, 10}, {0, 10}, {2, 8}, 4, {5, 5}},     // outside B
      {{0, 0}, {2, 2}, {0, 10}, {2, 8}, 5, {5, 5}},       // outside both
  };
  for (const auto& c : cases) {
    TStrokePoint x{-1, -1};
    double onA = -7, onB = -7;
    EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, x, onA, onB), c.result);
    EXPECT_NEAR(x.x, c.point.x, 1e-12);
    EXPECT_NEAR(x.y, c.point.y, 1e-12);
  }
}

TEST(StrokeGeometry, ArcsAreBoundedAndEndOnTheirLastAngle) {
  EXPECT_NEAR(ArcStepForWidth(1.9, 1.08), 2.8 / 2.98, 1e-12);
  EXPECT_NEAR(ArcStepForWidth(1, 1), 0.3, 1e-12);
  EXPECT_NEAR(ArcStepForWidth(5, 1), 0.7, 1e-12);
  for (const double step : {0.3, 1e-9}) {
    TStrokeMesh strip(kStrokeStrip);
    EmitArc(strip, {0, 0}, kWhite, kWhite, false, nullptr, step, 0, 3, 10, 0);
    EXPECT_LE(strip.GetCount(), 2 * 102);
    const TStrokePoint last = strip.GetPointFromEnd(-2);
    EXPECT_NEAR(last.x, 10 * std::cos(3.0), 1e-5);
    EXPECT_NEAR(last.y, -10 * std::sin(3.0), 1e-5);
  }
}

double Area(const TStrokeMesh& mesh) {
  double area = 0;
  for (int32_t i = 0; i + 2 < mesh.GetCount(); i += 3)
    area += std::fabs(Cross(mesh.GetPoint(i + 1) - mesh.GetPoint(i), mesh.GetPoint(i + 2) - mesh.GetPoint(i))) / 2;
  return area;
}

TEST(StrokeGeometry, CuttingDropsTheReferenceSide) {
  const struct {
    TStrokePoint a, b, reference;
    double area;
    int32_t count;
  } cases[] = {
      {{5, -10}, {5, 20}, {20, 0}, 37.5, 6},  // one corner cut away: a quad stays
      {{5, -10}, {5, 20}, {-20, 0}, 12.5, 3},  // two corners cut away: a triangle stays
      {{50, -10}, {50, 20}, {60, 0}, 50, 3},   // nothing on the reference side
      {{50, -10}, {50, 20}, {0, 0}, 0, 3},     // everything: collapsed onto one point
  };
  for (const auto& c : cases) {
    TStrokeMesh mesh;
    mesh.PushTriangle({{0, 0}, kWhite}, {{10, 0}, kWhite}, {{0, 10}, kWhite});
    CutMeshByLine(mesh, c.a, c.b, c.reference);
    EXPECT_EQ(mesh.GetCount(), c.count);
    EXPECT_NEAR(Area(mesh), c.area, 1e-4);
    if (c.area == 0 || c.area == 50) continue;
    // What stays lies on the line or away from the reference.
    for (int32_t i = 0; i < mesh.GetCount(); ++i) EXPECT_LE((mesh.GetPoint(i).x - 5) * (c.reference.x - 5), 1e-9);
  }
}

TEST(StrokeBadInput, NothingOrABoundedFiniteMesh) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    std::vector<TStrokePoint> points;
    double width;
    bool drawsSomething;
  } cases[] = {
      {"no points", {}, 5, false},
      {"one point", {{3, 4}}, 5, false},
      {"zero-length segments", {{10, 10}, {10, 10}, {20, 10}, {20, 10}, {20, 30}}, 5, true},
      {"all one point", {{10, 10}, {10, 10}, {10, 10}}, 5, true},
      {"NaN coordinate", {{10, 10}, {nan, 10}, {20, 30}}, 5, false},
      {"infinite coordinate", {{10, 10}, {inf, 10}, {20, 30}}, 5, false},
      {"width 0", {{10, 10}, {40, 10}, {20, 30}}, 0, true},
      {"width 1e6", {{10, 10}, {40, 10}, {20, 30}}, 1e6, true},
      {"NaN width", {{10, 10}, {40, 10}}, nan, false},
  };
  for (const auto& c : cases)
    for (int8_t joint : {kJointMiter, kJointBevel, kJointRound})
      for (int8_t cap : {kCapButt, kCapRound, kCapSquare, kCapRect}) {
        TCollectingOptions o(joint, cap);
        StrokePathSolid(c.points.data(), kWhite, c.width, static_cast<int32_t>(c.points.size()), &o.options);
        EXPECT_EQ(o.mesh.GetCount() > 0, c.drawsSomething) << c.name;
        EXPECT_TRUE(AllFinite(o.mesh)) << c.name;
        EXPECT_LT(o.mesh.GetCount(), 4000) << c.name;
      }
}

TEST(StrokeBadInput, ALongPathGivesAMeshLinearInItsPoints) {
  // Nearly straight, so that the mesh stays small: a slow wave. (A million points take 16 s
  // under the sanitisers.)
  std::vector<TStrokePoint> points(100000);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {double(i) * 0.5, 100 + 50 * std::sin(double(i) * 1e-4)};
  TCollectingOptions o(kJointRound, kCapRound);
  StrokePathSolid(points.data(), kWhite, 5, static_cast<int32_t>(points.size()), &o.options);
  EXPECT_GT(o.mesh.GetCount(), 0);
  EXPECT_LT(o.mesh.GetCount(), 100 * static_cast<int64_t>(points.size()));
  EXPECT_TRUE(AllFinite(o.mesh));
}

}  // namespace
