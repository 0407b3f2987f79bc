// The start of a walk on the way system: over the corners of a 1,000-corner border (the comb
// beside a textbook A* search over the same corners), and over a fully connected
// graph of 30 way points beside networkx's Dijkstra on the same graph.
#include "scene/characters/waysystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "base/log.h"
#include "bench/thread_seconds.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

// Times path searches of the way system on generated borders and graphs, and checks one of them
// against a peer. The borders are flat point lists made of rings, which a game object hands to the
// walker; Load must run before FindPath. On the comb the peer searches the walker's own border
// corners and uses its inside test, so the two path lengths can be compared. The graph benchmark
// walks between linked way points, and its networkx counterpart reports a time measured by an
// external script.
std::vector<TPoint> Star(std::mt19937& random, int cx, int cy, int corners, int low, int high) {
  std::uniform_int_distribution<int> radius(low, high);
  std::vector<TPoint> ring;
  for (int i = 0; i < corners; ++i) {
    // The angle rises evenly through one full turn and only the radius is random, so the ring goes
    // round its centre once without doubling back.
    const double angle = i * 6.283185307179586 / corners;
    const int r = radius(random);
    ring.push_back({cx + int(std::lround(r * std::cos(angle))), cy + int(std::lround(r * std::sin(angle)))});
  }
  return ring;
}

void Append(std::vector<TPoint>& flat, const std::vector<TPoint>& ring) {
  // The point (-10000, -10000) separates one ring from the next in the flat list. No corner made
  // here can equal it, as none lies further than about 1,000 from the origin.
  if (!flat.empty()) flat.push_back({-10000, -10000});
  flat.insert(flat.end(), ring.begin(), ring.end());
}

// A jagged outline of 958 corners round six holes of seven corners: 1,000 corners in all.
std::vector<TPoint> StarWithHoles() {
  // A fixed seed gives the same border on every run with the same standard library.
  std::mt19937 random(1000);
  std::vector<TPoint> flat;
  Append(flat, Star(random, 0, 0, 958, 700, 1000));
  // Hole centres lie 330 from the origin and 60 degrees apart, so neighbours are also 330 apart.
  // With radii up to 120 the holes can't touch each other, and they reach 450 at most, inside the
  // outline's smallest radius of 700.
  for (int h = 0; h < 6; ++h)
    Append(flat, Star(random, int(std::lround(330 * std::cos(h * 1.0471975511965976))),
                      int(std::lround(330 * std::sin(h * 1.0471975511965976))), 7, 60, 120));
  return flat;
}

// A comb of 250 teeth (1,000 corners): a walk from the first tooth's tip to the last one's
// goes down, along the back and up again.
std::vector<TPoint> Comb() {
  std::vector<TPoint> outline{{0, 0}};
  for (int t = 0; t < 250; ++t) {
    // Each tooth is 4 wide with a gap of 4 after it. The first goes through (0, 300), (4, 300),
    // (4, 20) and (8, 20), which leaves a back between y 0 and 20.
    const int x = t * 8;
    outline.push_back({x, 300});
    outline.push_back({x + 4, 300});
    outline.push_back({x + 4, 20});
    outline.push_back({x + 8, 20});
  }
  // No tooth follows the last one, so its closing point (2000, 20) is replaced by the far corner
  // of the back.
  outline.back() = {2000, 0};
  return outline;
}

// Members are initialised in the order they are declared, and each object needs the one before it:
// the scene is created in the database, the way system under the scene.
struct WayGame {
  TQuenvalineGame db;
  TQelObjRef scene = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false);
  TQelObjRef ways = db.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
};

void CornerWalk(benchmark::State& state, const std::vector<TPoint>& border, TPoint from, TPoint to) {
  gLogLevel = -1;
  WayGame game;
  game.ways.SetPointList(fWaySystemBorder, border, 0);
  TGWaySystem walker;
  walker.Load(game.ways);
  for (auto _ : state) {
    // The null object reference means the walk is aimed at the point "to", not at a way point
    // object.
    if (!walker.FindPath(TQelObjRef(), from, to)) state.SkipWithError("no walk");
    benchmark::DoNotOptimize(walker.GetPath().data());
  }
  state.counters["stops"] = double(walker.GetPath().size());
}

// Reading and triangulating the border, as when a character is placed on the scene.
void BM_LoadThousandCorners(benchmark::State& state) {
  gLogLevel = -1;
  WayGame game;
  game.ways.SetPointList(fWaySystemBorder, StarWithHoles(), 0);
  TGWaySystem walker;
  for (auto _ : state) {
    walker.Load(game.ways);
    benchmark::DoNotOptimize(walker.GetTriangles().data());
  }
  state.counters["triangles"] = double(walker.GetTriangles().size());
}
BENCHMARK(BM_LoadThousandCorners)->Unit(benchmark::kMillisecond);

// The straight line between these points runs through the holes centred at (-330, 0) and (330, 0),
// so the walk has to bend round them.
void BM_CornerWalkRoundHoles(benchmark::State& state) { CornerWalk(state, StarWithHoles(), {-600, -10}, {600, 10}); }
BENCHMARK(BM_CornerWalkRoundHoles)->Unit(benchmark::kMillisecond);

// The peer: a textbook A* over the visibility graph, which on settling a corner tests the
// segment to every corner not yet settled with the same inside test and relaxes those in sight.
struct TextbookSearch {
  // Node 0 must be the start and the last node the goal, with the border's corners between them.
  // Shortest relies on these positions.
  const TGWaySystem& ways;
  std::vector<TPoint> nodes;

  double Distance(int a, int b) const {
    return std::hypot(double(nodes[b].x) - nodes[a].x, double(nodes[b].y) - nodes[a].y);
  }

  double Shortest() const {
    const int goal = int(nodes.size()) - 1;
    std::vector<double> walked(nodes.size(), 1e300);
    std::vector<bool> settled(nodes.size(), false);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    walked[0] = 0;
    // Entries are ordered by length walked plus straight distance to the goal, smallest first
    // because of std::greater.
    queue.push({Distance(0, goal), 0});
    while (!queue.empty()) {
      const int node = queue.top().second;
      queue.pop();
      // A corner is queued again each time a shorter way to it is found, so older entries turn up
      // after it has been settled and are dropped here.
      if (settled[node]) continue;
      // The straight distance never exceeds the true remaining length, so the goal's length is
      // final when it first leaves the queue.
      if (node == goal) return walked[goal];
      settled[node] = true;
      for (int next = 1; next <= goal; ++next) {
        const double length = walked[node] + Distance(node, next);
        // The two cheap comparisons come first, so the costly inside test runs only for segments
        // that would shorten a way.
        if (settled[next] || length >= walked[next] ||
            !ways.IsSegmentInside(nodes[node].x, nodes[node].y, nodes[next].x, nodes[next].y))
          continue;
        walked[next] = length;
        queue.push({length + Distance(next, goal), next});
      }
    }
    return -1;
  }
};

// Adds up the legs from the start through every stop. The start is a copy that moves along the
// path, and an empty path gives 0.
double PathLength(TPoint from, const std::vector<TPoint>& path) {
  double length = 0;
  for (const TPoint& p : path) {
    length += std::hypot(double(p.x) - from.x, double(p.y) - from.y);
    from = p;
  }
  return length;
}

void BM_CornerWalkAlongAComb(benchmark::State& state) {
  gLogLevel = -1;
  // The start is inside the first tooth and the goal in the back, below y 20. The shortest walk
  // goes down past the corner (4, 20) and then along the back.
  const TPoint from{2, 290}, to{1990, 10};
  WayGame game;
  game.ways.SetPointList(fWaySystemBorder, Comb(), 0);
  TGWaySystem walker;
  walker.Load(game.ways);
  TextbookSearch peer{walker, {from}};
  for (const auto& polygon : walker.GetBorder()) peer.nodes.insert(peer.nodes.end(), polygon->begin(), polygon->end());
  peer.nodes.push_back(to);
  double walkSeconds = 0, peerSeconds = 0, peerLength = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    if (!walker.FindPath(TQelObjRef(), from, to)) state.SkipWithError("no walk");
    // Only the walk's CPU time goes to SetIterationTime. The peer runs in the same loop but is
    // kept out of the reported time.
    const double walk = ThreadSeconds() - start;
    start = ThreadSeconds();
    peerLength = peer.Shortest();
    peerSeconds += ThreadSeconds() - start;
    walkSeconds += walk;
    state.SetIterationTime(walk);
  }
  std::vector<TPoint> path = walker.GetPath();
  // The goal is appended so that the length includes the last leg. If the path already ends there,
  // this adds 0.
  path.push_back(to);
  if (std::fabs(PathLength(from, path) - peerLength) > 1e-6) state.SkipWithError("the walk is not the shortest");
  state.counters["stops"] = double(walker.GetPath().size());
  state.counters["peer ms"] = peerSeconds * 1e3 / double(state.iterations());
  // A ratio below 1 means the walk took less time than the peer.
  state.counters["ratio"] = peerSeconds > 0 ? walkSeconds / peerSeconds : 0;
}
BENCHMARK(BM_CornerWalkAlongAComb)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kWayPoints = 30;

void BM_WayPointWalkFullyConnected(benchmark::State& state) {
  gLogLevel = -1;
  WayGame game;
  game.ways.SetPointList(fWaySystemBorder, {{-10, -10}, {1010, -10}, {1010, 1010}, {-10, 1010}}, 0);
  std::vector<TQelObjRef> points;
  for (int i = 0; i < kWayPoints; ++i) {
    points.push_back(game.db.CreateObject(ePoints, game.ways, fWaySystemPoints, false));
    // The remainders spread the points without a random generator: point 1 is at (53, 131) and
    // point 29 at (540, 294). They stay within 0 to 996 and 0 to 700, inside the border.
    points.back().SetPoint(fPointPosition, TPoint((i * 53) % 997, (i * 131) % 701), 0);
  }
  for (int a = 0; a < kWayPoints; ++a) {
    TQelObjList related;
    // Every point links to the 29 others and not to itself, so each connection exists in both
    // directions.
    for (int b = 0; b < kWayPoints; ++b)
      if (a != b) related.PushBack(points[b], false);
    points[a].SetLinkList(fPointRelations, related, false);
  }
  TGWaySystem walker;
  walker.Load(game.ways);
  const TPoint from = points[0].GetPoint(fPointPosition);
  for (auto _ : state) {
    if (!walker.FindPath(points[kWayPoints - 1], from, {-1, -1})) state.SkipWithError("no walk");
    benchmark::DoNotOptimize(walker.GetPath().data());
  }
}
BENCHMARK(BM_WayPointWalkFullyConnected)->Unit(benchmark::kMicrosecond);

// networkx's time per search, measured by the reference script and reported as this one's.
void BM_NetworkxDijkstraSameGraph(benchmark::State& state) {
  const std::string command = "/usr/bin/python3 '" QUENVALINE_BENCH_DIR "/waysystem_networkx.py' " +
                              std::to_string(kWayPoints);
  double microseconds = -1;
  if (FILE* child = popen(command.c_str(), "r")) {
    // A script that fails or prints no number leaves -1, which skips the benchmark below.
    if (std::fscanf(child, "%lf", &microseconds) != 1) microseconds = -1;
    pclose(child);
  }
  if (microseconds < 0) {
    state.SkipWithError("networkx did not run");
    return;
  }
  // The script's microseconds are handed over as seconds. One iteration is enough, as the loop
  // itself does no work.
  for (auto _ : state) state.SetIterationTime(microseconds * 1e-6);
}
BENCHMARK(BM_NetworkxDijkstraSameGraph)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
