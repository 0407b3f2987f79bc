// The searches for a walk: over the way points, over the border's corners, and for direct
// steering.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <tuple>
#include <utility>

#include "base/planegeometry.h"
#include "data/game/game_fields.h"
#include "scene/characters/waygeometry.h"
#include "scene/characters/waysystem.h"

namespace {

// Walks longer than this count as none.
constexpr double kUnreachable = 9999999;

int TruncatedLength(const TPoint& a, const TPoint& b) {
  return TruncateToInt(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
}

// Length, then the number of steps.
using WalkCost = std::pair<int64_t, int>;

// The way points reached from start over their relations.
struct WayGraph {
  std::vector<TQelObjRef> points;
  std::vector<TPoint> positions;
  std::vector<std::vector<int>> relations;  // in list order
  std::map<std::pair<int32_t, int32_t>, int> index;

  int Add(TQuenvalineObject* point) {
    const TObjectKey& key = point->GetKey();
    auto [it, added] = index.emplace(std::make_pair(key.objectId, key.tableId), int(points.size()));
    if (added) {
      points.emplace_back(point);
      positions.push_back(point->GetPoint(fPointPosition));
      relations.emplace_back();
    }
    return it->second;
  }

  explicit WayGraph(const TQelObjRef& start) {
    Add(start.Get());
    for (size_t i = 0; i < points.size(); ++i) {
      TQelObjList related;
      points[i].GetLinkList(fPointRelations, kStoredOrder, related);
      for (TQuenvalineObject* r : related)
        if (r && !r->IsNull()) {
          const int j = Add(r);
          relations[i].push_back(j);
        }
    }
  }
};

}  // namespace

// The shortest walk by truncated lengths over the relations; among equally short ones the
// walk that at each way point takes the relation nearest to the target first (Manhattan), as a
// depth-first search in that order would keep the first it found. Costs to the target come
// from one Dijkstra search over the reversed relations, so no walk is tried twice.
bool TGWaySystem::SearchWayPoints(const TQelObjRef& start, const TQelObjRef& target) {
  WayGraph graph(start);
  auto found = graph.index.find({target.GetKey().objectId, target.GetKey().tableId});
  if (found == graph.index.end()) return false;
  const int n = int(graph.points.size()), goal = found->second;
  // Costs to the target over reversed relations.
  std::vector<std::vector<int>> reverse(n);
  for (int i = 0; i < n; ++i)
    for (int j : graph.relations[i]) reverse[j].push_back(i);
  const WalkCost none{INT64_MAX, 0};
  std::vector<WalkCost> cost(n, none);
  using Entry = std::pair<WalkCost, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  cost[goal] = {0, 0};
  queue.push({cost[goal], goal});
  while (!queue.empty()) {
    const auto [c, v] = queue.top();
    queue.pop();
    if (c != cost[v]) continue;
    for (int u : reverse[v]) {
      const WalkCost through{c.first + TruncatedLength(graph.positions[u], graph.positions[v]), c.second + 1};
      if (through < cost[u]) {
        cost[u] = through;
        queue.push({through, u});
      }
    }
  }
  const TPoint goalPosition = graph.positions[goal];
  auto manhattan = [&](int i) {
    return std::abs(graph.positions[i].x - goalPosition.x) + std::abs(graph.positions[i].y - goalPosition.y);
  };
  path_.clear();
  for (int w = 0;;) {
    path_.push_back(graph.positions[w]);
    if (w == goal) break;
    std::vector<int> order = graph.relations[w];
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return manhattan(a) < manhattan(b); });
    // A relation on a shortest walk; over a zero length it must also save a step, which
    // keeps way points on one spot from sending the walk round in a circle.
    auto tight = std::find_if(order.begin(), order.end(), [&](int r) {
      if (cost[r] == none) return false;
      const int64_t length = TruncatedLength(graph.positions[w], graph.positions[r]);
      return cost[r].first + length == cost[w].first && (length > 0 || cost[r].second + 1 == cost[w].second);
    });
    w = *tight;  // the costs guarantee one, and each step lowers them
  }
  return true;
}

bool TGWaySystem::FindPath(const TQelObjRef& target, const TPoint& from, const TPoint& to) {
  ResetWalk();
  TQelObjList visible;
  const TQelObjRef start = NearestVisibleWayPoint(from, visible);
  if (visible.IsEmpty()) {
    if (IsSegmentInside(from.x, from.y, to.x, to.y)) path_.assign(1, to);
    else if (!SearchCorners(from, to)) return false;
    pathIndex_ = 0;
    finalPoint_ = to;
    stopAtPathEnd_ = false;
    return true;
  }
  if (!target.IsNull()) SearchWayPoints(start, target);
  if (visible.Count() > 1 && path_.size() >= 2) {
    int k = 0;
    for (int i = 1; i < int(path_.size()); ++i)
      for (TQuenvalineObject* point : visible)
        if (point->GetPoint(fPointPosition) == path_[i]) k = i;
    if (k > 0) path_.erase(path_.begin(), path_.begin() + k);
    if (path_[0] == from) path_.erase(path_.begin());
  }
  pathIndex_ = 0;
  if (to.x == -1 || to.y == -1) {
    stopAtPathEnd_ = true;
    return !path_.empty();
  }
  if (path_.empty()) {
    stopAtPathEnd_ = false;
    return false;
  }
  finalPoint_ = path_.back();
  stopAtPathEnd_ = true;
  for (size_t i = 0; i < path_.size(); ++i)
    if (!IsLineBlocked(path_[i], to)) {
      path_.resize(i + 1);
      finalPoint_ = to;
      stopAtPathEnd_ = false;
      break;
    }
  return true;
}

// The shortest walk over the border's corners along segments that stay inside, by A* with the
// straight distance left. A settled corner tests only the segments that would shorten the
// best walk known to a corner, starting with the edge that refused its previous one, so most
// segments of a large border are never tested. Among equal estimates the corner reached from
// the corner settled first goes first, then the one listed first, and an equal walk never
// replaces the one found first: equal walks go the same way everywhere.
bool TGWaySystem::SearchCorners(const TPoint& from, const TPoint& to) {
  if (!ContainsPoint(from.x, from.y) || !ContainsPoint(to.x, to.y)) return false;
  if (IsSegmentInside(from.x, from.y, to.x, to.y)) {
    path_.assign(1, to);
    return true;
  }
  std::vector<TPoint> nodes{from};
  for (const auto& polygon : border_) nodes.insert(nodes.end(), polygon->begin(), polygon->end());
  nodes.push_back(to);
  const int goal = int(nodes.size()) - 1;
  auto distance = [&](int a, int b) {
    const double dx = double(nodes[b].x) - nodes[a].x, dy = double(nodes[b].y) - nodes[a].y;
    return std::sqrt(dx * dx + dy * dy);  // exact squares of whole numbers, rounded once
  };
  std::vector<double> left(nodes.size());  // the straight distance to the goal
  for (int node = 0; node <= goal; ++node) left[node] = distance(node, goal);
  std::vector<double> walked(nodes.size(), kUnreachable);
  std::vector<int> previous(nodes.size(), -1);
  std::vector<bool> settled(nodes.size(), false);
  // (walked so far plus the straight distance left, the settling rank of the corner it came
  // from, the corner)
  using Entry = std::tuple<double, int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  walked[0] = 0;
  queue.push({left[0], -1, 0});
  for (int rank = 0; !queue.empty();) {
    const int node = std::get<2>(queue.top());
    queue.pop();
    if (settled[node]) continue;
    if (node == goal) break;
    settled[node] = true;
    TBorderEdge refusal{};
    for (int next = 1; next <= goal; ++next) {
      if (settled[next]) continue;
      const double length = walked[node] + distance(node, next);
      if (length >= walked[next] ||
          !IsSegmentInside(nodes[node].x, nodes[node].y, nodes[next].x, nodes[next].y, refusal))
        continue;
      walked[next] = length;
      previous[next] = node;
      queue.push({length + left[next], rank, next});
    }
    ++rank;
  }
  if (previous[goal] < 0) return false;
  path_.clear();
  for (int node = previous[goal]; node > 0; node = previous[node]) path_.push_back(nodes[node]);
  std::reverse(path_.begin(), path_.end());
  return true;
}

bool TGWaySystem::FindDirectPath(const TPoint& from, const TPoint& to) {
  ResetWalk();
  const TWayVector start{double(from.x), double(from.y)}, end{double(to.x), double(to.y)};
  bool onStart = false, onEnd = false;
  for (const TTriangle* triangle : triangles_) {
    onStart = onStart || TriangleNearlyContains(*triangle, start);
    onEnd = onEnd || triangle->Contains(to);
  }
  TPoint target = to;
  if (!onEnd) {
    if (!onStart) return false;
    auto degrees = [&](const TWayVector& p) {
      return TruncateToInt(std::atan2(p.y - start.y, p.x - start.x) * 57.29577951308232);
    };
    const int heading = degrees(end);
    const double radius = Distance(start, end);
    std::vector<std::pair<int, TWayVector>> candidates;  // (angle off the heading, point)
    for (const auto& slot : border_) {
      const TPointList& polygon = *slot;
      for (size_t i = 0; i < polygon.size(); ++i) {
        const TWayVector p{double(polygon[i].x), double(polygon[i].y)};
        const TWayVector q{double(polygon[(i + 1) % polygon.size()].x), double(polygon[(i + 1) % polygon.size()].y)};
        TWayVector crossings[2];
        if (!SegmentCircleCrossings(p, q, start, radius, crossings[0], crossings[1])) continue;
        const double length = Distance(p, q);
        const TWayVector normal{-(q.y - p.y) / length * 2, (q.x - p.x) / length * 2};
        for (const TWayVector& c : crossings)
          for (const double side : {1.0, -1.0}) {
            const TWayVector candidate{c.x + normal.x * side, c.y + normal.y * side};
            candidates.emplace_back(AngleDifference(degrees(candidate), heading), candidate);
          }
      }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool chosen = false;
    for (const auto& [difference, candidate] : candidates) {
      if (difference > 80) break;
      const TPoint point(TruncateToInt(candidate.x), TruncateToInt(candidate.y));
      if (std::any_of(triangles_.begin(), triangles_.end(), [&](const TTriangle* t) { return t->Contains(point); })) {
        target = point;
        chosen = true;
        break;
      }
    }
    if (!chosen) return false;
  }
  path_.assign(1, target);
  pathIndex_ = 0;
  finalPoint_ = target;
  return true;
}
