// The constrained Delaunay triangulation, checked by its properties and against shapely.
#include "scene/characters/cdt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "tests/scene/characters/shapes.h"

namespace {

using waytest::Rings;
using waytest::Square;

// Triangulates outlines with holes and judges the triangles by geometry instead of by stored
// output. Triangulate turns whole-number rings into a TCDT run and copies the outcome into this
// struct. ExpectTriangulationProperties then tests orientation, borders and the Delaunay rule, and
// ExpectCoverAgreesWithShapely compares areas with an outside reference. Shapes and results travel
// in two parallel vectors, so a shape and its result must be added together.
struct Result {
  bool ok = false;
  std::string error;
  std::vector<std::array<TTrianglePoint, 3>> triangles;
};

Result Triangulate(const Rings& rings) {
  // The points are allocated one by one so that their addresses stay fixed while the vectors grow;
  // the lists passed to TCDT hold plain pointers to them.
  std::vector<std::vector<std::unique_ptr<TTrianglePoint>>> storage;
  std::vector<std::vector<const TTrianglePoint*>> lists;
  for (const auto& ring : rings) {
    storage.emplace_back();
    lists.emplace_back();
    for (const TPoint& p : ring) {
      storage.back().push_back(std::make_unique<TTrianglePoint>(TTrianglePoint{double(p.x), double(p.y)}));
      lists.back().push_back(storage.back().back().get());
    }
  }
  // The first ring is the outline and the rest are holes, so there must be at least one ring.
  TCDT cdt(lists[0]);
  for (size_t i = 1; i < lists.size(); ++i) cdt.AddHole(lists[i]);
  Result result;
  result.ok = cdt.Triangulate(result.error);
  // Corners are copied by value because the points behind the pointers are freed when this
  // function returns.
  for (const TTriangle& t : cdt.GetTriangles())
    result.triangles.push_back({*t.GetPoint(0), *t.GetPoint(1), *t.GetPoint(2)});
  return result;
}

// Gives twice the signed area, positive for counter-clockwise corners: (0,0), (10,0), (0,10) gives
// 100.
double Orient(const TTrianglePoint& a, const TTrianglePoint& b, const TTrianglePoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Comparing with exactly 0 works because the coordinates are whole numbers small enough for their
// products to be exact in a double.
bool OnSegment(const TPoint& p, const TPoint& q, const TTrianglePoint& v) {
  const TTrianglePoint a{double(p.x), double(p.y)}, b{double(q.x), double(q.y)};
  return Orient(a, b, v) == 0 && std::min(a.x, b.x) <= v.x && v.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= v.y && v.y <= std::max(a.y, b.y);
}

// Checks what holds without the reference: counter-clockwise triangles, every outline and
// hole edge made of triangle edges, and the Delaunay condition across every other edge.
void ExpectTriangulationProperties(const Rings& rings, const Result& result, const std::string& name) {
  using Key = std::pair<std::pair<double, double>, std::pair<double, double>>;
  // The order of the two ends is kept, so an edge and its reverse are different keys. Two
  // neighbouring counter-clockwise triangles run along their common edge in opposite directions,
  // and that is how one finds the other.
  auto key = [](const TTrianglePoint& a, const TTrianglePoint& b) {
    return Key{{a.x, a.y}, {b.x, b.y}};
  };
  std::map<Key, TTrianglePoint> opposite;  // directed edge → the third corner
  for (const auto& t : result.triangles) {
    EXPECT_GT(Orient(t[0], t[1], t[2]), 0) << name;
    for (int i = 0; i < 3; ++i) opposite[key(t[i], t[(i + 1) % 3])] = t[(i + 2) % 3];
  }
  // Both ends must lie on the same ring edge. Two corners on different ring edges can be joined by
  // an inner edge, which still has to meet the Delaunay rule.
  auto onOutline = [&](const TTrianglePoint& a, const TTrianglePoint& b) {
    for (const auto& ring : rings)
      for (size_t i = 0; i < ring.size(); ++i)
        if (OnSegment(ring[i], ring[(i + 1) % ring.size()], a) && OnSegment(ring[i], ring[(i + 1) % ring.size()], b))
          return true;
    return false;
  };
  for (const auto& ring : rings) {
    for (size_t i = 0; i < ring.size(); ++i) {
      const TPoint p = ring[i], q = ring[(i + 1) % ring.size()];
      // An edge given twice (a hole on the outline) bounds no walkable ground.
      int given = 0;
      for (const auto& other : rings)
        for (size_t j = 0; j < other.size(); ++j) {
          const TPoint r = other[j], s = other[(j + 1) % other.size()];
          given += (r == p && s == q) || (r == q && s == p);
        }
      // The edge finds itself in the count, so an ordinary one gives 1. An edge shared by outline
      // and hole gives 2 and is skipped, as is the zero-length edge of a repeated corner.
      if (p == q || given % 2 == 0) continue;
      // A ring edge may be made of several triangle edges, so their lengths are added up: a hole
      // corner at (50,0) splits the side from (0,0) to (100,0) into 50 + 50.
      double covered = 0;
      for (const auto& [edge, third] : opposite) {
        const TTrianglePoint a{edge.first.first, edge.first.second}, b{edge.second.first, edge.second.second};
        // Count each undirected edge once: from the side whose twin is missing or smaller.
        if (OnSegment(p, q, a) && OnSegment(p, q, b) && (!opposite.count(key(b, a)) || key(a, b) < key(b, a)))
          covered += std::hypot(b.x - a.x, b.y - a.y);
      }
      EXPECT_NEAR(covered, std::hypot(q.x - p.x, q.y - p.y), 1e-9) << name << " edge " << i;
    }
  }
  for (const auto& [edge, c] : opposite) {
    const TTrianglePoint a{edge.first.first, edge.first.second}, b{edge.second.first, edge.second.second};
    auto twin = opposite.find(key(b, a));
    // An edge without a twin has a triangle on one side only, and ring edges are fixed by the
    // input, so neither could have been flipped to satisfy the Delaunay rule.
    if (twin == opposite.end() || onOutline(a, b)) continue;
    const TTrianglePoint& d = twin->second;
    const long double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x,
                      cdy = c.y - d.y;
    // This is the in-circle determinant, positive when d lies inside the circle through the
    // counter-clockwise corners a, b, c. With a (1,0), b (0,1), c (-1,0) and d at the centre it is
    // 1 + 0 + 1 = 2. Zero means four corners on one circle, where either diagonal is valid.
    const long double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                            (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                            (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    EXPECT_LE(det, 0) << name << " edge " << a.x << "," << a.y << " - " << b.x << "," << b.y;
  }
}

// Asks shapely whether the triangles cover the walkable area exactly.
void ExpectCoverAgreesWithShapely(const std::vector<Rings>& shapes, const std::vector<Result>& results) {
  std::ostringstream in;
  for (size_t s = 0; s < shapes.size(); ++s) {
    in << "case\n";
    waytest::WriteRings(in, shapes[s]);
    for (const auto& t : results[s].triangles)
      in << "tri " << t[0].x << ' ' << t[0].y << ' ' << t[1].x << ' ' << t[1].y << ' ' << t[2].x << ' ' << t[2].y
         << '\n';
  }
  // The reference runs once for the whole batch and answers with two numbers per shape, in the
  // order written.
  std::istringstream out(waytest::RunReference("cover", in.str()));
  for (size_t s = 0; s < shapes.size(); ++s) {
    double area = -1, missed = -1;
    ASSERT_TRUE(out >> area >> missed) << "no answer for shape " << s;
    // Both numbers have been read by now, so skipping this shape leaves the stream in step for the
    // next one.
    if (area < 0) continue;  // a ring that is not simple
    double sum = 0;
    for (const auto& t : results[s].triangles) sum += Orient(t[0], t[1], t[2]) / 2;
    EXPECT_NEAR(sum, area, 1e-6) << "shape " << s;  // with no gap, so no overlap either
    EXPECT_LT(missed, 1e-6) << "shape " << s;
  }
}

TEST(Triangulation, RandomOutlinesWithHolesAreCoveredExactlyAndDelaunay) {
  std::mt19937 random(40);
  std::vector<Rings> shapes;
  // The size arguments grow with i while the last one cycles through 0 to 7: the final round
  // passes 123 and 7.
  for (int i = 0; i < 40; ++i) shapes.push_back(waytest::RandomRings(random, 6 + i * 3, i % 8));
  std::vector<Result> results;
  for (size_t s = 0; s < shapes.size(); ++s) {
    results.push_back(Triangulate(shapes[s]));
    ASSERT_TRUE(results.back().ok) << "shape " << s << ": " << results.back().error;
    ExpectTriangulationProperties(shapes[s], results.back(), "shape " + std::to_string(s));
  }
  ExpectCoverAgreesWithShapely(shapes, results);
}

TEST(Triangulation, DegenerateButValidBordersAreTriangulated) {
  // The first ring of an entry is the outline. These inputs repeat corners, line them up, let
  // rings touch or run clockwise, and all of them must still be accepted.
  const std::vector<std::pair<const char*, Rings>> cases = {
      {"square with a square hole", {Square(0, 0, 100), Square(40, 40, 20)}},
      {"comb", {{{0, 0}, {90, 0}, {90, 60}, {70, 60}, {70, 10}, {50, 10}, {50, 60}, {30, 60}, {30, 10}, {10, 10}, {10, 60}, {0, 60}}}},
      {"collinear corners along every edge", {{{0, 0}, {25, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}}}},
      {"repeated corners and a closing duplicate", {{{0, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}}}},
      {"hole touching the outline at a corner", {Square(0, 0, 100), {{0, 0}, {30, 10}, {10, 30}}}},
      {"hole corner on an outline edge", {Square(0, 0, 100), {{50, 0}, {60, 20}, {40, 20}}}},
      {"two holes sharing a corner", {Square(0, 0, 100), {{20, 20}, {50, 50}, {20, 50}}, {{50, 50}, {80, 50}, {80, 80}}}},
      {"hole sharing an outline edge", {Square(0, 0, 100), {{0, 0}, {100, 0}, {50, 30}}}},
      {"co-circular grid", {Square(0, 0, 30), {{10, 10}, {20, 10}, {20, 20}, {10, 20}}}},
      {"one corner off a straight base", {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {15, 5}}}},
      {"a straight side swept first", {{{0, 0}, {10, 15}, {0, 30}, {0, 20}, {0, 10}}}},
      {"clockwise outline", {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}}},
  };
  std::vector<Rings> shapes;
  std::vector<Result> results;
  for (const auto& [name, rings] : cases) {
    results.push_back(Triangulate(rings));
    shapes.push_back(rings);
    ASSERT_TRUE(results.back().ok) << name << ": " << results.back().error;
    ExpectTriangulationProperties(rings, results.back(), name);
  }
  ExpectCoverAgreesWithShapely(shapes, results);
}

TEST(Triangulation, BrokenBordersAreRefusedWithAReason) {
  const std::vector<std::pair<const char*, Rings>> cases = {
      {"all corners on one line", {{{0, 0}, {10, 10}, {20, 20}, {30, 30}}}},
      {"two distinct corners", {{{0, 0}, {10, 0}, {10, 0}, {0, 0}}}},
      {"bow tie", {{{0, 0}, {100, 100}, {100, 0}, {0, 100}}}},
      {"hole crossing the outline", {Square(0, 0, 100), Square(80, 40, 40)}},
      {"holes crossing each other", {Square(0, 0, 100), Square(20, 20, 30), Square(40, 40, 30)}},
      {"coordinate beyond range", {{{0, 0}, {100000000, 0}, {0, 10}}}},
  };
  for (const auto& [name, rings] : cases) {
    const Result result = Triangulate(rings);
    EXPECT_FALSE(result.ok) << name;
    EXPECT_FALSE(result.error.empty()) << name;
    // A refusal must leave no partial triangles behind.
    EXPECT_TRUE(result.triangles.empty()) << name;
  }
  // The helper starts from TPoint rings, so a fractional corner has to go to TCDT directly. The
  // three points must outlive the object, which is given their addresses.
  const TTrianglePoint a{0, 0}, b{10.5, 5}, c{0, 9};
  TCDT fractional({&a, &b, &c});
  std::string error;
  EXPECT_FALSE(fractional.Triangulate(error));
  EXPECT_NE(error.find("whole number"), std::string::npos) << error;
}

TEST(Triangulation, AThousandCornersStayExact) {
  std::mt19937 random(999);
  const Rings rings = waytest::RandomRings(random, 1000, 7);
  const Result result = Triangulate(rings);
  ASSERT_TRUE(result.ok) << result.error;
  ExpectTriangulationProperties(rings, result, "thousand corners");
  ExpectCoverAgreesWithShapely({rings}, {result});
}

// Corners on a small lattice repeat, line up and cross all the time: each border either
// triangulates into counter-clockwise triangles or is refused with a reason, and never hangs.
TEST(Triangulation, LatticeBordersAreTriangulatedOrRefused) {
  // The seed fixes the engine's numbers, but how a distribution maps them is left to the standard
  // library, so the borders can differ between libraries.
  std::mt19937 random(3);
  // Coordinates from 0 to 5 leave only 36 places for up to 27 corners in three rings, which makes
  // clashes frequent.
  std::uniform_int_distribution<int> coordinate(0, 5), corners(3, 9), holes(0, 2);
  std::vector<Rings> shapes;
  std::vector<Result> results;
  for (int round = 0; round < 2000; ++round) {
    Rings rings(1 + holes(random));
    for (auto& ring : rings)
      for (int i = corners(random); i > 0; --i) ring.push_back({coordinate(random), coordinate(random)});
    const Result result = Triangulate(rings);
    if (!result.ok) {
      EXPECT_FALSE(result.error.empty());
      EXPECT_TRUE(result.triangles.empty());
      continue;
    }
    // Only orientation is checked here; the cover is compared afterwards, for the accepted borders
    // alone.
    for (const auto& t : result.triangles) EXPECT_GT(Orient(t[0], t[1], t[2]), 0) << "round " << round;
    shapes.push_back(rings);
    results.push_back(result);
  }
  // Keeps the test from passing by refusing nearly everything: more than 100 of the 2000 borders
  // must triangulate.
  EXPECT_GT(shapes.size(), 100u);
  // Where every ring is simple, the cover must be exact as well.
  ExpectCoverAgreesWithShapely(shapes, results);
}

}  // namespace
