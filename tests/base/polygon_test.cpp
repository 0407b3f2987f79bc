// Tests of polygon lists and polygon tests, with containment checked against shapely.
#include "base/polygon.h"

#include "tests/base/geometry_reference.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <random>

namespace {

// Polygons travel as one flat point list with separators between them, and TPolygonList splits
// that list and joins it again. The tests follow the round trip, then containment, the search for
// near edges and points, and segment crossings, first on single polygons and then on lists.
// Containment in a list goes by odd-even nesting, and random rings compare it with shapely through
// temporary files. An outline counts as outside, and the edge from the last point back to the
// first is implied.
const TPoint kSep = kPolygonSeparator;
// The first point isn't repeated at the end; the edge from (0, 10) to (0, 0) closes the square.
const TPointList kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Ignores the result of BuildFromPoints, so lists with too few points can be built too; the
// bounding box test uses one of a single point.
TPolygonList Build(const TPointList& flat) {
  TPolygonList list;
  list.BuildFromPoints(flat);
  return list;
}

// ok is false once a polygon has fewer than three points. roundTrip differs from flat where stray
// separators are dropped.
struct BuildCase {
  TPointList flat;
  bool ok;
  std::vector<size_t> sizes;
  TPointList roundTrip;
};

TEST(PolygonList, BuildsFromTheFlatListAndWritesItBack) {
  const TPointList two = {{0, 0}, {10, 0}, {10, 10}, kSep, {20, 20}, {30, 20}, {30, 30}};
  const TPointList small = {{0, 0}, {10, 0}, kSep, {5, 5}};
  const TPointList stray = {kSep, kSep, {1, 1}, {2, 1}, {2, 2}, kSep, kSep, {5, 5}, {6, 5}, {6, 6}, kSep};
  const BuildCase cases[] = {
      {two, true, {3, 3}, two},
      {small, false, {2, 1}, small},  // kept all the same
      {stray, true, {3, 3}, {{1, 1}, {2, 1}, {2, 2}, kSep, {5, 5}, {6, 5}, {6, 6}}},
      {{}, true, {}, {}},
  };
  for (const auto& c : cases) {
    TPolygonList list;
    list.BuildFromPoints({{99, 99}, {98, 98}, {97, 97}});  // building clears first
    EXPECT_EQ(list.BuildFromPoints(c.flat), c.ok);
    std::vector<size_t> sizes;
    for (const auto& polygon : list) sizes.push_back(polygon->size());
    EXPECT_EQ(sizes, c.sizes);
    // Starts with a point in it, to show that ToPoints replaces the content and doesn't append.
    TPointList out = {{7, 7}};
    list.ToPoints(out);
    EXPECT_EQ(out, c.roundTrip);
  }
}

TEST(PolygonList, AccessOutsideTheListIsSafe) {
  TPolygonList list = Build({{0, 0}, {10, 0}, {10, 10}, kSep, {20, 20}, {30, 20}, {30, 30}, {20, 30}});
  EXPECT_EQ(list.GetPoint(1, 3), TPoint(20, 30));
  // A bad polygon or point index gives (-1, -1). {0, 3} is one past the end, since polygon 0 has
  // three points.
  for (auto [polygon, point] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 3}})
    EXPECT_EQ(list.GetPoint(polygon, point), TPoint(-1, -1)) << polygon << "," << point;
  {
    // At() logs a line for each bad index. The block ends the capture before the valid calls
    // below.
    testsupport::TLogCapture log;
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
  }
  ASSERT_NE(list.At(1), nullptr);
  EXPECT_EQ(list.At(1)->size(), 4u);
  EXPECT_EQ(&list.Last(), list.At(1));

  // Polygon n starts at base + the sizes before it, each with its separator.
  EXPECT_EQ(list.GetFlatOffset(0, 5), 5);
  // Polygon 0 takes three points and a separator, so polygon 1 starts at 4. An index outside the
  // list gives the end, 4 + 5 = 9.
  EXPECT_EQ(list.GetFlatOffset(1, 0), 4);
  EXPECT_EQ(list.GetFlatOffset(-1, 0), 9);
  EXPECT_EQ(list.GetFlatOffset(7, 0), 9);

  TPolygonList copy;
  copy.Assign(list);
  copy.Item(0)[0] = {-5, -5};  // a deep copy
  EXPECT_EQ(list.GetPoint(0, 0), TPoint(0, 0));
  // Indexes outside the list are ignored, so both polygons remain.
  copy.Erase(5);
  copy.Erase(-1);
  EXPECT_EQ(copy.Count(), 2);
  copy.Erase(0);
  EXPECT_EQ(copy.Count(), 1);
  // Erasing moves the later polygons down: the former polygon 1 is now polygon 0.
  EXPECT_EQ(copy.GetPoint(0, 0), TPoint(20, 20));
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());
}

TEST(PolygonList, BoundingRect) {
  // Sizes count both end points: x from -1 to 10 is 12 wide, y from -2 to 8 is 11 high.
  EXPECT_EQ(Build({{3, 4}, {10, -2}, {5, 5}, kSep, {-1, 8}, {0, 0}, {1, 1}}).GetBoundingRect(), TRect(-1, -2, 12, 11));
  EXPECT_EQ(Build({{3, 4}}).GetBoundingRect(), TRect(3, 4, 1, 1));
  EXPECT_EQ(TPolygonList().GetBoundingRect(), TRect());
  EXPECT_EQ(GetPointsBoundingRect({}), TRect());
  // Points of a broken file, far apart: the size saturates instead of overflowing.
  EXPECT_EQ(GetPointsBoundingRect({{INT_MIN, 0}, {INT_MAX, 5}}), TRect(INT_MIN, 0, INT_MAX, 6));
}

// One point and its expected answer, for a single polygon or for a whole list.
struct ContainsCase {
  TPoint p;
  bool inside;
};

TEST(PolygonContains, SquareInsideAndOutlineOutside) {
  const ContainsCase cases[] = {
      {{5, 5}, true},   {{5, 1}, true},   {{1, 9}, true},   {{0, 5}, false},  {{10, 5}, false},
      {{5, 0}, false},  {{5, 10}, false}, {{0, 0}, false},  {{10, 10}, false}, {{11, 5}, false},
      {{-1, 5}, false}, {{5, -1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PolygonContains(c.p, kSquare), c.inside) << c.p.x << "," << c.p.y;
  // Two points enclose nothing, even for a point on the line's box.
  EXPECT_FALSE(PolygonContains({1, 1}, {{0, 0}, {10, 0}}));
}

TEST(PolygonContains, ScanlinesThroughVerticesAndHorizontalEdges) {
  // A notch whose tip (5, 5) turns back on the scanline y = 5.
  const TPointList notch = {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}};
  // A step whose horizontal edge (10, 5)–(20, 5) the outline passes along, and a second part
  // further right on the same scanline.
  const TPointList step = {{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 10}, {30, 10},
                           {30, 0}, {40, 0}, {40, 20}, {0, 20}};
  struct Case {
    const TPointList* polygon;
    TPoint p;
    bool inside;
  };
  const Case cases[] = {
      {&notch, {2, 5}, true},   {&notch, {8, 5}, true},  {&notch, {5, 2}, false},
      {&notch, {5, 5}, false},  {&notch, {2, 2}, false}, {&step, {5, 5}, true},
      {&step, {25, 5}, false},  {&step, {35, 5}, true},  {&step, {15, 5}, false},
      {&step, {45, 5}, false},  {&step, {25, 10}, false}, {&step, {15, 10}, true},
  };
  // At y = 5 the step is inside from x = 0 to 10 and from 30 to 40. If the vertices at (10, 5) and
  // (20, 5) were counted wrongly, the parity would flip for the points to one side, which (25, 5)
  // and (35, 5) would show.
  for (const auto& c : cases)
    EXPECT_EQ(PolygonContains(c.p, *c.polygon), c.inside) << c.p.x << "," << c.p.y;
}

TEST(PolygonContains, ExactForLargeCoordinates) {
  // The upper edge crosses y = 1000 at x = 666666666.67, closer to these points than floats
  // resolve there; the cross products need more than 32 bits.
  const TPointList sliver = {{0, 0}, {2000000000, 1000}, {2000000000, 3000}};
  // The points lie about 3 to the right and 7 to the left of the crossing, while neighbouring
  // floats of this size are 64 apart.
  EXPECT_TRUE(PolygonContains({666666670, 1000}, sliver));
  EXPECT_FALSE(PolygonContains({666666660, 1000}, sliver));
}

TEST(PolygonList, ContainsByOddEvenNesting) {
  const TPointList nested = {{0, 0}, {90, 0}, {90, 90}, {0, 90}, kSep, {10, 10}, {80, 10}, {80, 80},
                             {10, 80}, kSep, {20, 20}, {70, 20}, {70, 70}, {20, 70}};
  const TPolygonList list = Build(nested);
  const ContainsCase cases[] = {{{5, 5}, true}, {{15, 15}, false}, {{45, 45}, true}, {{95, 5}, false}};
  // The points lie in one, two, three and no rings; an odd number means inside.
  for (const auto& c : cases) EXPECT_EQ(list.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// Star-shaped rings around a few centres, nested in radius bands so that inner ones are holes
// and islands; shapely answers with the symmetric difference of the rings.
TEST(PolygonReference, ContainsAgreesWithShapely) {
  // A fixed seed, so a reported set and point can be found again with the same library.
  std::mt19937 rng(2024);
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  constexpr double kTau = 6.283185307179586;
  // Each level draws its radii from its own band, so the corners of an inner ring lie nearer the
  // centre than those of the ring around it.
  const int bands[][2] = {{75, 100}, {45, 62}, {15, 32}};
  testsupport::TempDir dir;
  std::ofstream in(dir.File("in"));
  std::vector<TPolygonList> sets;
  std::vector<TPointList> queries;
  for (int s = 0; s < 180; ++s) {
    TPointList flat;
    in << "set\n";
    const int groups = uniform(1, 3);
    for (int g = 0; g < groups; ++g) {
      const int cx = uniform(100, 300), cy = uniform(100, 300);
      const int depth = uniform(1, 3);
      for (int level = 0; level < depth; ++level) {
        std::vector<int> slots(64);
        for (int i = 0; i < 64; ++i) slots[i] = i;
        std::shuffle(slots.begin(), slots.end(), rng);
        // Keeping 3 to 40 different slots of the shuffled 64 gives uneven gaps but no repeated
        // angle. Three is the least BuildFromPoints accepts, which the ASSERT below relies on.
        // Sorting then makes the corners go round the centre once.
        slots.resize(uniform(3, 40));
        std::sort(slots.begin(), slots.end());
        // Separators go only between rings. The same ring is written to the file as a line of its
        // own.
        if (!flat.empty()) flat.push_back(kSep);
        in << "ring";
        for (int slot : slots) {
          // The product with kTau comes first and is a double, so slot / 64 loses nothing: slot 16
          // is a quarter turn.
          const double angle = kTau * slot / 64, radius = uniform(bands[level][0], bands[level][1]);
          const TPoint p(cx + int(std::lround(radius * std::cos(angle))), cy + int(std::lround(radius * std::sin(angle))));
          flat.push_back(p);
          in << ' ' << p.x << ' ' << p.y;
        }
        in << '\n';
      }
    }
    TPolygonList list;
    ASSERT_TRUE(list.BuildFromPoints(flat));
    sets.push_back(std::move(list));
    TPointList points;
    in << "points";
    for (int i = 0; i < 800; ++i) {
      // Centres up to 300 and radii up to 100 keep the rings within 0 to 400, so this range covers
      // them and a margin outside.
      points.push_back({uniform(0, 410), uniform(0, 410)});
      in << ' ' << points.back().x << ' ' << points.back().y;
    }
    in << '\n';
    queries.push_back(std::move(points));
  }
  in.close();
  ASSERT_TRUE(RunGeometryReference({"polygon-contains", dir.File("in"), dir.File("out")}));
  const std::string answers = testsupport::ReadFileBytes(dir.File("out"));
  // 180 sets of 800 points make 144000 answers without separators; the index s * 800 + i below
  // depends on that.
  ASSERT_EQ(answers.size(), sets.size() * 800);
  int compared = 0, disagreements = 0;
  for (size_t s = 0; s < sets.size(); ++s) {
    for (size_t i = 0; i < queries[s].size(); ++i) {
      const char answer = answers[s * 800 + i];
      if (answer == '2' || answer == '3') continue;  // near an outline, or not simple
      ++compared;
      if (sets[s].Contains(queries[s][i]) != (answer == '1') && disagreements++ < 5)
        ADD_FAILURE() << "set " << s << " point " << queries[s][i].x << "," << queries[s][i].y;
    }
  }
  EXPECT_EQ(disagreements, 0);
  // Keeps the comparison from passing because nearly everything was skipped: at most 44000 of the
  // 144000 answers may be.
  EXPECT_GE(compared, 100000);
}

TEST(PolygonEdges, FindEdgePointNear) {
  struct Case {
    TPoint p;
    bool hit;
    int insertIndex;
    TPoint nearest;
  };
  // A hit must be closer than 2: (5, 1) is one, (5, 2) isn't. insertIndex is where a new point
  // would go, one past the edge's start, so a hit on the closing edge gives 4, the end of the
  // list.
  const Case cases[] = {
      {{5, 1}, true, 1, {5, 0}},    {{5, 2}, false, 0, {}},     {{3, -1}, true, 1, {3, 0}},
      {{3, -2}, false, 0, {}},      {{10, 0}, true, 2, {10, 0}},  // an end point belongs to the next edge
      {{11, 4}, true, 2, {10, 4}},  {{1, 10}, true, 3, {1, 10}}, {{-1, 3}, true, 4, {0, 3}},
      {{15, 5}, false, 0, {}},
  };
  for (const auto& c : cases) {
    // No row expects -7, so a hit that leaves the index unset is noticed.
    int insertIndex = -7;
    TPoint nearest;
    EXPECT_EQ(FindEdgePointNear(c.p, kSquare, insertIndex, nearest), c.hit) << c.p.x << "," << c.p.y;
    if (c.hit) {
      EXPECT_EQ(insertIndex, c.insertIndex) << c.p.x << "," << c.p.y;
      EXPECT_EQ(nearest, c.nearest) << c.p.x << "," << c.p.y;
    }
  }
  int insertIndex;
  TPoint nearest;
  EXPECT_FALSE(FindEdgePointNear({0, 0}, {}, insertIndex, nearest));
  EXPECT_FALSE(FindEdgePointNear({0, 0}, {{0, 0}, {0, 0}}, insertIndex, nearest));  // no length

  int polygon = -1;
  const TPolygonList list = Build({{100, 100}, {110, 100}, {110, 110}, kSep, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_TRUE(list.FindEdgeNear({5, 1}, polygon, insertIndex, nearest));
  EXPECT_EQ(polygon, 1);
  EXPECT_FALSE(list.FindEdgeNear({50, 50}, polygon, insertIndex, nearest));
  // After a miss the polygon index is the number of polygons, not its earlier value, so the result
  // must be checked before the index is used.
  EXPECT_EQ(polygon, 2);
}

TEST(PolygonPoints, FindPointAndRectNear) {
  const TPointList points = {{0, 0}, {20, 20}, {21, 21}};
  // The square around a point reaches 2 each way: (20, 20) covers 18 to 22, so (23, 23) misses it
  // and finds (21, 21).
  EXPECT_EQ(FindPointIndexNear({22, 22}, points, 4, 2), 1);  // the first of two in order
  EXPECT_EQ(FindPointIndexNear({23, 23}, points, 4, 2), 2);
  EXPECT_EQ(FindPointIndexNear({18, 18}, points, 4, 2), 1);  // square edges included
  EXPECT_EQ(FindPointIndexNear({17, 18}, points, 4, 2), -1);
  // The second and third rectangles both hold (5, 5); the first match wins.
  EXPECT_EQ(FindRectAt({5, 5}, {{0, 0, 2, 2}, {4, 4, 3, 3}, {0, 0, 10, 10}}), 1);
  EXPECT_EQ(FindRectAt({50, 5}, {{0, 0, 2, 2}}), -1);

  const TPolygonList list = Build({{100, 100}, {110, 100}, {110, 110}, kSep, {0, 0}, {10, 0}, {10, 10}});
  int polygon = -1, point = -1;
  EXPECT_TRUE(list.FindPointNear({11, 9}, polygon, point, 4, 2));
  EXPECT_EQ(polygon, 1);
  EXPECT_EQ(point, 2);
  EXPECT_FALSE(list.FindPointNear({50, 50}, polygon, point, 4, 2));
}

TEST(PolygonSegments, CrossingsIncludeTheClosingEdge) {
  // Crosses the closing edge at x = 0 and the right edge at x = 10.
  EXPECT_EQ(CountSegmentCrossings({-5, 5}, {15, 5}, kSquare), 2);
  EXPECT_EQ(CountSegmentCrossings({-5, 5}, {5, 5}, kSquare), 1);  // only the closing edge
  EXPECT_TRUE(SegmentCrossesPolygon({-5, 5}, {5, 5}, kSquare));
  // Only the outline counts, so a segment wholly inside crosses nothing.
  EXPECT_FALSE(SegmentCrossesPolygon({2, 2}, {8, 8}, kSquare));
  EXPECT_FALSE(SegmentCrossesPolygon({2, 2}, {8, 8}, {}));
  // With two points the count is 0, yet SegmentCrossesPolygon says true for the same input, so
  // neither can replace the other there.
  EXPECT_EQ(CountSegmentCrossings({0, 5}, {10, 5}, {{5, 0}, {5, 10}}), 0);
  EXPECT_TRUE(SegmentCrossesPolygon({0, 5}, {10, 5}, {{5, 0}, {5, 10}}));

  const TPolygonList list = Build({{100, 100}, {110, 100}, {110, 110}, kSep, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // Crossing one polygon of the list is enough; here it is the second.
  EXPECT_TRUE(list.CrossesSegment({-5, 5}, {5, 5}));
  EXPECT_FALSE(list.CrossesSegment({20, 20}, {30, 30}));
}

}  // namespace
