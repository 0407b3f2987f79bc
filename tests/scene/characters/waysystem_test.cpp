// The way system: loading and triangulating borders, inside tests, path searches, the walk
// along a path, snapping and scales.
#include "scene/characters/waysystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "base/log.h"
#include "base/planegeometry.h"
#include "tests/scene/characters/wayfixture.h"

namespace {

using waytest::Rings;
using waytest::Square;

class WaySystem : public waytest::WayFixture {
protected:
  double TriangleArea() const {
    double area = 0;
    for (const TTriangle* t : walker.GetTriangles()) {
      const TTrianglePoint &a = *t->GetPoint(0), &b = *t->GetPoint(1), &c = *t->GetPoint(2);
      area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
  }
  // The walk from from: the path points, then the final point when it is walked to.
  double WalkLength(const TPoint& from) const {
    std::vector<TPoint> stops{from};
    stops.insert(stops.end(), walker.GetPath().begin(), walker.GetPath().end());
    if (!walker.IsFinalPointOnPath() && stops.back() != walker.GetFinalPoint()) stops.push_back(walker.GetFinalPoint());
    double length = 0;
    for (size_t i = 1; i < stops.size(); ++i) length += std::hypot(stops[i].x - stops[i - 1].x, stops[i].y - stops[i - 1].y);
    return length;
  }

  TGWaySystem walker;
};

std::vector<std::string> gLines;
void KeepLine(int, const std::string& line) { gLines.push_back(line); }

TEST_F(WaySystem, LoadFindsHolesAndTriangulatesEachOutline) {
  SetBorder({Square(0, 0, 100), Square(200, 0, 100), Square(40, 40, 20)});
  EXPECT_TRUE(walker.Load(ways));
  EXPECT_EQ(walker.GetTriangulatorCount(), 2);
  EXPECT_DOUBLE_EQ(TriangleArea(), 100 * 100 - 20 * 20 + 100 * 100);
  EXPECT_TRUE(walker.ContainsPoint(10, 10));
  EXPECT_FALSE(walker.ContainsPoint(50, 50));  // in the hole
  EXPECT_TRUE(walker.ContainsPoint(250, 50));
  EXPECT_FALSE(walker.ContainsPoint(150, 50));

  // A border too short to walk on leaves no ground of the last way system behind.
  ways.SetPointList(fWaySystemBorder, {{0, 0}, {10, 10}}, 0);
  EXPECT_FALSE(walker.Load(ways));
  EXPECT_TRUE(walker.GetTriangles().empty());
  EXPECT_EQ(walker.SnapToTriangles({-5, 50}), TPoint(-5, 50));
  EXPECT_FALSE(walker.FindDirectPath({10, 10}, {20, 20}));

  // Nor do the way points of the last one.
  AddPoint({10, 10});
  walker.Load(ways);
  EXPECT_FALSE(walker.NearestWayPoint({0, 0}).IsNull());
  EXPECT_FALSE(walker.Load(TQelObjRef()));
  EXPECT_TRUE(walker.NearestWayPoint({0, 0}).IsNull());
}

TEST_F(WaySystem, AnOutlineThatCannotBeTriangulatedIsLoggedAndLeftWithoutGround) {
  scene.SetName(TCharString("hall"));
  ways.SetName(TCharString("floor"));
  SetBorder({{{0, 0}, {100, 100}, {100, 0}, {0, 100}}, Square(200, 0, 100)});
  gLines.clear();
  const TLogListener saved = gLogListener;
  gLogListener = KeepLine;
  EXPECT_TRUE(walker.Load(ways));
  gLogListener = saved;
  ASSERT_EQ(gLines.size(), 1u);
  const std::string expected = "waysystem " + std::to_string(ways.GetKey().objectId) +
                               " floor on scene hall is not regular and cannot be triangulated: ";
  EXPECT_NE(gLines[0].find(expected), std::string::npos) << gLines[0];
  EXPECT_EQ(walker.GetTriangulatorCount(), 1);
  EXPECT_DOUBLE_EQ(TriangleArea(), 100 * 100);
  // The inside tests need no triangles.
  EXPECT_TRUE(walker.ContainsPoint(80, 50));
}

// A broken file's border may reach the ends of the int range; it loads, and its inside is told.
TEST_F(WaySystem, ABorderAtTheEndsOfTheIntRangeLoads) {
  SetBorder({{{-100, INT_MIN}, {100, INT_MIN}, {100, 100}, {-100, 100}}});
  walker.Load(ways);
  EXPECT_TRUE(walker.ContainsPoint(0, 0));
  EXPECT_FALSE(walker.ContainsPoint(200, 0));
}

TEST_F(WaySystem, ContainsPointAgreesWithShapely) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-1100, 1100);
  std::ostringstream in;
  std::vector<Rings> shapes;
  std::vector<std::vector<TPoint>> queries;
  for (int s = 0; s < 6; ++s) {
    shapes.push_back(waytest::RandomRings(random, 8 + 6 * s, s + 1));
    in << "case\n";
    waytest::WriteRings(in, shapes.back());
    queries.emplace_back();
    in << "points";
    for (int i = 0; i < 500; ++i) {
      queries.back().push_back({coordinate(random), coordinate(random)});
      in << ' ' << queries.back().back().x << ' ' << queries.back().back().y;
    }
    in << '\n';
  }
  const std::string answers = waytest::RunReference("inside", in.str());
  ASSERT_EQ(answers.size(), 6u * 500);
  for (size_t s = 0; s < shapes.size(); ++s) {
    SetBorder(shapes[s]);
    walker.Load(ways);
    for (size_t i = 0; i < queries[s].size(); ++i) {
      const char answer = answers[s * 500 + i];
      if (answer == '2') continue;  // on or next to an outline
      EXPECT_EQ(walker.ContainsPoint(queries[s][i].x, queries[s][i].y), answer == '1')
          << "shape " << s << " point " << queries[s][i].x << "," << queries[s][i].y;
    }
  }
}

TEST_F(WaySystem, IsSegmentInsideFollowsEdgesAndRefusesHolesAndCrossings) {
  SetBorder({Square(0, 0, 400), {{30, 200}, {250, 190}, {260, 260}, {40, 250}}});
  walker.Load(ways);
  const struct {
    const char* name;
    double ax, ay, bx, by;
    bool inside;
  } cases[] = {
      {"along an outline edge", 0, 0, 400, 0, true},
      {"along an outline edge backwards", 400, 0, 0, 0, true},
      {"along a sloped hole edge against its winding", 30, 200, 40, 250, true},
      {"along a sloped hole edge with its winding", 250, 190, 260, 260, true},
      {"through the hole", 10, 230, 300, 230, false},
      {"past the hole", 10, 100, 390, 100, true},
      {"out through the outline", 10, 10, 450, 10, false},
      {"ending at a hole corner", 10, 10, 30, 200, true},
      {"a point on the ground", 10, 10, 10, 10, true},
      {"a point in the hole", 150, 225, 150, 225, false},
  };
  for (const auto& c : cases) EXPECT_EQ(walker.IsSegmentInside(c.ax, c.ay, c.bx, c.by), c.inside) << c.name;
  EXPECT_TRUE(walker.IsLineBlocked({10, 230}, {300, 230}));
  EXPECT_FALSE(walker.IsLineBlocked({10, 100}, {390, 100}));

  // Just above a hole's top edge: the middle (22, 80.5) must not be rounded onto it.
  SetBorder({Square(0, 0, 100), Square(10, 60, 20)});
  walker.Load(ways);
  EXPECT_TRUE(walker.IsSegmentInside(14, 81, 30, 80));
  EXPECT_FALSE(walker.IsSegmentInside(14, 79, 30, 80));
  // Leaving a hole's corner along the line of its edge, and ending on that line at the other.
  EXPECT_TRUE(walker.IsSegmentInside(30, 60, 60, 60));
  EXPECT_TRUE(walker.IsSegmentInside(5, 60, 10, 60));
  EXPECT_FALSE(walker.IsSegmentInside(20, 60, 60, 60));  // half along the hole's edge
}

// Without way points a walk goes over the border's corners; its length must be the shortest
// one that networkx finds on the visibility graph shapely draws.
TEST_F(WaySystem, CornerWalksAreAsShortAsNetworkxFinds) {
  std::mt19937 random(11);
  std::vector<Rings> shapes = {
      {{{0, 0}, {90, 0}, {90, 60}, {70, 60}, {70, 10}, {50, 10}, {50, 60}, {30, 60}, {30, 10}, {10, 10}, {10, 60}, {0, 60}}},
      {Square(0, 0, 400), {{50, 50}, {350, 60}, {340, 120}, {60, 110}}, {{30, 200}, {250, 190}, {260, 260}, {40, 250}}},
      // Wound the other way round, outline and holes.
      {{{0, 0}, {0, 400}, {400, 400}, {400, 0}}, {{60, 110}, {340, 120}, {350, 60}, {50, 50}}, {{40, 250}, {260, 260}, {250, 190}, {30, 200}}},
  };
  for (int s = 0; s < 4; ++s) shapes.push_back(waytest::RandomRings(random, 14 + 8 * s, 2 + s));
  std::ostringstream in;
  std::vector<std::vector<std::pair<TPoint, TPoint>>> queries(shapes.size());
  for (size_t s = 0; s < shapes.size(); ++s) {
    SetBorder(shapes[s]);
    walker.Load(ways);
    const TRect bounds = walker.GetBorder().GetBoundingRect();
    std::uniform_int_distribution<int> x(bounds.x, bounds.GetRight()), y(bounds.y, bounds.GetBottom());
    auto inside = [&] {
      for (;;) {
        const TPoint p(x(random), y(random));
        if (walker.ContainsPoint(p.x, p.y)) return p;
      }
    };
    in << "case\n";
    waytest::WriteRings(in, shapes[s]);
    for (int q = 0; q < 6; ++q) {
      queries[s].emplace_back(inside(), inside());
      in << "query " << queries[s].back().first.x << ' ' << queries[s].back().first.y << ' '
         << queries[s].back().second.x << ' ' << queries[s].back().second.y << '\n';
    }
  }
  std::istringstream out(waytest::RunReference("corners", in.str()));
  for (size_t s = 0; s < shapes.size(); ++s) {
    SetBorder(shapes[s]);
    walker.Load(ways);
    for (const auto& [from, to] : queries[s]) {
      double expected = 0;
      ASSERT_TRUE(out >> expected);
      ASSERT_GE(expected, 0) << "shape " << s;
      ASSERT_TRUE(walker.FindPath(TQelObjRef(), from, to)) << "shape " << s;
      EXPECT_EQ(walker.GetFinalPoint(), to);
      EXPECT_NEAR(WalkLength(from), expected, 1e-3) << "shape " << s << " from " << from.x << "," << from.y;
    }
  }
}

TEST_F(WaySystem, CornerWalksRefuseEndsOffTheGroundAndCrossAThousandCorners) {
  SetBorder({Square(0, 0, 100), Square(40, 40, 20)});
  walker.Load(ways);
  EXPECT_FALSE(walker.FindPath(TQelObjRef(), {10, 50}, {50, 50}));  // into the hole
  EXPECT_FALSE(walker.FindPath(TQelObjRef(), {10, 50}, {150, 50}));
  ASSERT_TRUE(walker.FindPath(TQelObjRef(), {10, 50}, {90, 50}));
  EXPECT_EQ(walker.GetPath().size(), 2u);  // round two corners of the hole

  std::mt19937 random(1000);
  SetBorder(waytest::RandomRings(random, 1000, 7));
  walker.Load(ways);
  const TPoint from(-330, -150), to(330, 150);
  ASSERT_TRUE(walker.ContainsPoint(from.x, from.y) && walker.ContainsPoint(to.x, to.y));
  ASSERT_TRUE(walker.FindPath(TQelObjRef(), from, to));
  std::vector<TPoint> stops{from};
  stops.insert(stops.end(), walker.GetPath().begin(), walker.GetPath().end());
  stops.push_back(to);
  for (size_t i = 1; i < stops.size(); ++i)
    EXPECT_TRUE(walker.IsSegmentInside(stops[i - 1].x, stops[i - 1].y, stops[i].x, stops[i].y)) << "leg " << i;
}

// Round a hole the walks over and under it are equally long; the one by the corner that comes
// first in the border wins, whichever way round the hole is drawn.
TEST_F(WaySystem, EqualCornerWalksGoByTheCornerListedFirst) {
  const std::vector<TPoint> hole = Square(40, 40, 20);  // (40,40) (60,40) (60,60) (40,60)
  const struct {
    std::vector<TPoint> hole;
    std::vector<TPoint> walk;
  } cases[] = {
      {hole, {{40, 40}, {60, 40}}},
      {{hole.rbegin(), hole.rend()}, {{40, 60}, {60, 60}}},
      {{hole[3], hole[0], hole[1], hole[2]}, {{40, 60}, {60, 60}}},
  };
  for (const auto& c : cases) {
    SetBorder({Square(0, 0, 100), c.hole});
    walker.Load(ways);
    ASSERT_TRUE(walker.FindPath(TQelObjRef(), {10, 50}, {90, 50}));
    EXPECT_EQ(walker.GetPath(), c.walk) << "hole from " << c.hole[0].x << "," << c.hole[0].y;
  }
}

// A walk without way points as a table search over all corners, settling at each round the
// pair (settled, unsettled) with the shortest walk that the segment test lets through.
double TableCornerSearch(const TGWaySystem& walker, const TPoint& from, const TPoint& to) {
  if (walker.IsSegmentInside(from.x, from.y, to.x, to.y)) return std::hypot(to.x - from.x, to.y - from.y);
  if (!walker.ContainsPoint(from.x, from.y) || !walker.ContainsPoint(to.x, to.y)) return -1;
  std::vector<TPoint> nodes{from};
  for (const auto& polygon : walker.GetBorder()) nodes.insert(nodes.end(), polygon->begin(), polygon->end());
  nodes.push_back(to);
  std::vector<double> distance(nodes.size(), 0);
  std::vector<bool> settled(nodes.size(), false);
  settled[0] = true;
  for (;;) {
    double best = 9999999;
    size_t winner = 0;
    for (size_t s = 0; s < nodes.size(); ++s)
      for (size_t n = 0; n < nodes.size() && settled[s]; ++n) {
        if (settled[n]) continue;
        const double candidate = distance[s] + std::hypot(nodes[n].x - nodes[s].x, nodes[n].y - nodes[s].y);
        if (candidate < best && walker.IsSegmentInside(nodes[s].x, nodes[s].y, nodes[n].x, nodes[n].y)) {
          best = candidate;
          winner = n;
        }
      }
    if (winner == 0) return -1;
    settled[winner] = true;
    distance[winner] = best;
    if (winner == nodes.size() - 1) return best;
  }
}

// On a lattice, corners line up with edges and with each other, where the segment test is at
// its strictest; the search that tests only the pairs it needs must find the same lengths.
TEST_F(WaySystem, CornerWalksMatchTheSearchOverEveryCorner) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> cell(1, 8), size(1, 2), spot(0, 100);
  int compared = 0;
  for (int round = 0; round < 30; ++round) {
    Rings rings{{{0, 0}, {100, 0}, {100, 50}, {60, 50}, {60, 60}, {100, 60}, {100, 100}, {0, 100}}};
    for (int h = 0; h < 3; ++h) rings.push_back(Square(10 * cell(random), 10 * cell(random), 10 * size(random)));
    SetBorder(rings);
    walker.Load(ways);
    for (int q = 0; q < 8; ++q) {
      const TPoint from(spot(random), spot(random)), to(spot(random), spot(random));
      const double expected = TableCornerSearch(walker, from, to);
      const bool found = walker.FindPath(TQelObjRef(), from, to);
      ASSERT_EQ(found, expected >= 0) << "round " << round << " from " << from.x << "," << from.y << " to " << to.x
                                      << "," << to.y;
      if (!found) continue;
      ++compared;
      EXPECT_NEAR(WalkLength(from), expected, 1e-6) << "round " << round;
    }
  }
  EXPECT_GT(compared, 60);
}

// The start way point shares a room with from, so it is the only one in sight and the walk
// keeps every way point the search found.
class WayPointSearch : public WaySystem {
protected:
  void NewWaySystem() {
    ways = db.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
    SetBorder({Square(-100, -100, 50), Square(0, 0, 1000)});
  }
  const TPoint from{-80, -80}, start{-60, -60};
};

TEST_F(WayPointSearch, TakesTheShorterWalkByTruncatedLengthsAndTheFirstOfEqualOnes) {
  const struct {
    const char* name;
    TPoint b, c;  // from the start
    bool viaB;
  } cases[] = {
      {"direct is shorter", {50, 40}, {100, 0}, false},
      {"via B is shorter once lengths are truncated", {30, 4}, {90, 14}, true},
      {"equal lengths keep the direct walk, found first", {50, 0}, {100, 0}, false},
  };
  for (const auto& c : cases) {
    NewWaySystem();
    const TQelObjRef a = AddPoint(start), b = AddPoint(start + c.b), target = AddPoint(start + c.c);
    RelateBoth(a, b);
    RelateBoth(b, target);
    RelateBoth(a, target);
    ASSERT_TRUE(walker.Load(ways));
    ASSERT_TRUE(walker.FindPath(target, from, {-1, -1})) << c.name;
    std::vector<TPoint> expected{start};
    if (c.viaB) expected.push_back(start + c.b);
    expected.push_back(start + c.c);
    EXPECT_EQ(walker.GetPath(), expected) << c.name;
    EXPECT_TRUE(walker.IsFinalPointOnPath());
  }
}

TEST_F(WayPointSearch, WalksAreAsShortAsNetworkxFindsOnRandomRelations) {
  std::mt19937 random(30);
  std::uniform_int_distribution<int> coordinate(0, 1000), pick(1, 25);
  std::ostringstream in;
  struct Graph {
    std::vector<TQelObjRef> points;
    std::vector<std::pair<int, int>> arcs;
    int target;
  };
  std::vector<Graph> graphs(20);
  for (Graph& g : graphs) {
    in << "case\n";
    g.points.push_back(TQelObjRef());
    for (int i = 1; i <= 25; ++i) {
      const TPoint p(coordinate(random), coordinate(random));
      in << "node " << i << ' ' << p.x << ' ' << p.y << '\n';
    }
    for (int i = 0; i <= 25; ++i)
      for (int k = 0; k < 2; ++k) {
        const int j = pick(random);
        if (j != i) g.arcs.emplace_back(i, j);
      }
    g.target = pick(random);
    in << "node 0 " << start.x << ' ' << start.y << '\n';
    for (const auto& [a, b] : g.arcs) in << "arc " << a << ' ' << b << '\n';
    in << "query 0 " << g.target << '\n';
  }
  const std::string text = in.str();
  std::istringstream out(waytest::RunReference("waypoints", text));
  // The same graphs in the database, positions read back from the input.
  std::istringstream replay(text);
  std::string word;
  int reachable = 0;
  for (Graph& g : graphs) {
    NewWaySystem();
    std::vector<TPoint> positions(26);
    while (replay >> word && word != "query") {
      if (word == "node") {
        int id;
        replay >> id;
        replay >> positions[id].x >> positions[id].y;
      } else if (word == "arc") {
        int a, b;
        replay >> a >> b;
      }
    }
    std::getline(replay, word);
    g.points.assign(26, TQelObjRef());
    g.points[0] = AddPoint(positions[0]);
    for (int i = 1; i <= 25; ++i) g.points[i] = AddPoint(positions[i]);
    for (const auto& [a, b] : g.arcs) Relate(g.points[a], g.points[b]);
    ASSERT_TRUE(walker.Load(ways));
    int expected = -2;
    ASSERT_TRUE(out >> expected);
    const bool found = walker.FindPath(g.points[g.target], from, {-1, -1});
    ASSERT_EQ(found, expected >= 0) << "graph " << &g - graphs.data();
    if (!found) continue;
    ++reachable;
    const std::vector<TPoint>& path = walker.GetPath();
    ASSERT_EQ(path.front(), start);
    ASSERT_EQ(path.back(), positions[g.target]);
    int length = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      length += int(std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
      const auto arc = std::find_if(g.arcs.begin(), g.arcs.end(), [&](const auto& arc) {
        return positions[arc.first] == path[i - 1] && positions[arc.second] == path[i];
      });
      EXPECT_NE(arc, g.arcs.end()) << "a step without a relation";
    }
    EXPECT_EQ(length, expected) << "graph " << &g - graphs.data();
  }
  EXPECT_GT(reachable, 10);
}

// The search as a depth-first walk over the relations, nearest to the target first, that
// keeps a walk only when it is strictly shorter than the best so far.
struct ExhaustiveSearch {
  std::vector<TPoint> positions;
  std::vector<std::vector<int>> relations;
  int target;
  std::vector<int> stack, best;
  int bestLength = -1;

  static int Length(const TPoint& a, const TPoint& b) { return int(std::hypot(b.x - a.x, b.y - a.y)); }
  void Visit(int w, int length) {
    if (std::find(stack.begin(), stack.end(), w) != stack.end()) return;
    stack.push_back(w);
    if (w == target) {
      if (bestLength < 0 || length < bestLength) {
        bestLength = length;
        best = stack;
      }
    } else if (bestLength < 0 || length < bestLength) {
      std::vector<int> order = relations[w];
      const TPoint goal = positions[target];
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::abs(positions[a].x - goal.x) + std::abs(positions[a].y - goal.y) <
               std::abs(positions[b].x - goal.x) + std::abs(positions[b].y - goal.y);
      });
      for (int r : order) {
        const int edge = Length(positions[w], positions[r]);
        if (bestLength < 0 || length + edge < bestLength) Visit(r, length + edge);
      }
    }
    stack.pop_back();
  }
};

TEST_F(WayPointSearch, KeepsTheWalkThatAnExhaustiveSearchFindsFirst) {
  // Way points on a coarse lattice, so that many walks are equally long.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> lattice(0, 4), pick(0, 9);
  for (int round = 0; round < 40; ++round) {
    NewWaySystem();
    ExhaustiveSearch search;
    std::vector<TQelObjRef> points;
    for (int i = 0; i < 10; ++i) {
      const TPoint p = i == 0 ? start : TPoint(100 * lattice(random), 100 * lattice(random));
      search.positions.push_back(p);
      points.push_back(AddPoint(p));
    }
    search.relations.resize(10);
    for (int i = 0; i < 10; ++i)
      for (int k = 0; k < 4; ++k) {
        const int j = pick(random);
        if (j == i) continue;
        Relate(points[i], points[j]);
        search.relations[i].push_back(j);
      }
    search.target = 1 + pick(random) % 9;
    search.Visit(0, 0);
    ASSERT_TRUE(walker.Load(ways));
    const bool found = walker.FindPath(points[search.target], from, {-1, -1});
    ASSERT_EQ(found, !search.best.empty()) << "round " << round;
    std::vector<TPoint> expected;
    for (int i : search.best) expected.push_back(search.positions[i]);
    // Way points on one spot make the same walk with other objects; positions tell them apart.
    EXPECT_EQ(walker.GetPath(), expected) << "round " << round;
  }
}

TEST_F(WayPointSearch, TheWalkLeavesThePathWhereTheDestinationComesInSight) {
  NewWaySystem();
  SetBorder({Square(-100, -100, 50), Square(0, 0, 1000), Square(2000, 0, 100)});
  const std::vector<TPoint> positions{start, {100, 100}, {500, 500}, {900, 900}};
  std::vector<TQelObjRef> points;
  for (const TPoint& p : positions) points.push_back(AddPoint(p));
  for (size_t i = 1; i < points.size(); ++i) RelateBoth(points[i - 1], points[i]);
  ASSERT_TRUE(walker.Load(ways));

  // Seen from the second way point: the rest of the path goes.
  ASSERT_TRUE(walker.FindPath(points[3], from, {200, 150}));
  EXPECT_EQ(walker.GetPath(), std::vector<TPoint>(positions.begin(), positions.begin() + 2));
  EXPECT_EQ(walker.GetFinalPoint(), TPoint(200, 150));
  EXPECT_FALSE(walker.IsFinalPointOnPath());

  // Seen from none: the walk ends on the last way point.
  ASSERT_TRUE(walker.FindPath(points[3], from, {2050, 50}));
  EXPECT_EQ(walker.GetPath(), positions);
  EXPECT_EQ(walker.GetFinalPoint(), positions[3]);
  EXPECT_TRUE(walker.IsFinalPointOnPath());

  // With every way point in sight the walk starts at the last one of the path.
  ASSERT_TRUE(walker.FindPath(points[3], {90, 90}, {-1, -1}));
  EXPECT_EQ(walker.GetPath(), std::vector<TPoint>{positions[3]});
}

TEST_F(WaySystem, AdvanceWalksEachLegAndReportsArrivalOnce) {
  SetBorder({Square(0, 0, 100), Square(40, 40, 20)});
  walker.Load(ways);
  ASSERT_TRUE(walker.FindPath(TQelObjRef(), {10, 50}, {90, 50}));
  const std::vector<TPoint> corners = walker.GetPath();
  ASSERT_EQ(corners.size(), 2u);
  std::vector<TPoint> stops{{10, 50}, corners[0], corners[1], {90, 50}};

  for (const float step : {1000.0f, 3.5f}) {
    ASSERT_TRUE(walker.FindPath(TQelObjRef(), {10, 50}, {90, 50}));
    float x = 10, y = 50;
    std::vector<int> directions;
    std::vector<TPoint> reached;
    int calls = 0, arrivals = 0;
    while (arrivals == 0 && ++calls < 200) {
      int direction = -1;
      arrivals += walker.Advance(x, y, direction, step);
      if (direction != -1) directions.push_back(direction);
      if (x == std::trunc(x) && y == std::trunc(y)) {
        const TPoint here{int(x), int(y)};
        if (std::find(stops.begin(), stops.end(), here) != stops.end() &&
            (reached.empty() || reached.back() != here))
          reached.push_back(here);
      }
    }
    EXPECT_EQ(arrivals, 1) << step;
    EXPECT_EQ(reached, std::vector<TPoint>(stops.begin() + 1, stops.end())) << step;
    std::vector<int> legs;
    for (size_t i = 1; i < stops.size(); ++i)
      legs.push_back(GetVectorAngle(stops[i].x - stops[i - 1].x, stops[i].y - stops[i - 1].y));
    EXPECT_EQ(directions, legs) << step;  // once per leg, at the call that starts it
    if (step > 100) {
      EXPECT_EQ(calls, 3);  // a long step lands on each point exactly
    }
  }

  // Nothing to walk: no move, no arrival.
  TGWaySystem idle;
  float x = 5, y = 5;
  int direction = -1;
  EXPECT_FALSE(idle.Advance(x, y, direction, 10));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(direction, -1);
  // A direct target is walked to and reported once.
  idle.SetDirectTarget({5, 25});
  EXPECT_EQ(idle.GetDirectionToNextPoint({5, 5}), 270);
  EXPECT_FALSE(idle.Advance(x, y, direction, 10));
  EXPECT_EQ(direction, 270);
  EXPECT_TRUE(idle.Advance(x, y, direction, 10));
  EXPECT_EQ(TPoint(int(x), int(y)), TPoint(5, 25));
}

TEST_F(WaySystem, DirectSteeringHeadsForTheGroundInTheSameDirection) {
  SetBorder({Square(0, 0, 100)});
  walker.Load(ways);
  ASSERT_TRUE(walker.FindDirectPath({50, 50}, {80, 50}));
  EXPECT_EQ(walker.GetPath(), std::vector<TPoint>{TPoint(80, 50)});
  EXPECT_EQ(walker.GetFinalPoint(), TPoint(80, 50));

  ASSERT_TRUE(walker.FindDirectPath({50, 50}, {120, 50}));
  const TPoint target = walker.GetFinalPoint();
  EXPECT_TRUE(walker.ContainsPoint(target.x, target.y));
  EXPECT_NEAR(std::hypot(target.x - 50, target.y - 50), 70, 3);
  EXPECT_LE(std::abs(std::atan2(target.y - 50, target.x - 50)) * 180 / M_PI, 80);

  EXPECT_FALSE(walker.FindDirectPath({150, 50}, {160, 50}));  // neither end on the ground
  EXPECT_FALSE(walker.FindDirectPath({50, 50}, {500, 50}));   // the circle meets no edge
}

TEST_F(WaySystem, SnapMovesOnlyPointsCloseToTheGround) {
  SetBorder({Square(0, 0, 100)});
  walker.Load(ways);
  EXPECT_EQ(walker.SnapToTriangles({50, 50}), TPoint(50, 50));
  EXPECT_EQ(walker.SnapToTriangles({105, 50}), TPoint(100, 50));
  EXPECT_EQ(walker.SnapToTriangles({50, -5}), TPoint(50, 0));
  EXPECT_EQ(walker.SnapToTriangles({120, 50}), TPoint(120, 50));
}

TEST_F(WaySystem, ScaleFollowsTheWayPointsHeights) {
  TGWaySystem none;
  EXPECT_EQ(none.GetScaleAt({0, 50}), 100);
  AddPoint({0, 300}, 100);
  AddPoint({0, 999}, -1);  // no size
  walker.Load(ways);
  walker.RebuildScaleTable();
  EXPECT_EQ(walker.GetScaleAt({0, 0}), 100);
  AddPoint({0, 100}, 50);
  walker.Load(ways);
  walker.RebuildScaleTable();
  for (const auto& [y, scale] : std::vector<std::pair<int, float>>{{200, 75}, {400, 125}, {0, 25}, {100, 50}})
    EXPECT_FLOAT_EQ(walker.GetScaleAt({7, y}), scale) << y;
}

}  // namespace
