// Loading a way system, its inside tests, scales and the step of a walk.
#include "scene/characters/waysystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/log.h"
#include "base/planegeometry.h"
#include "data/game/game_fields.h"
#include "scene/characters/waygeometry.h"

namespace {

constexpr double kDoublingLimit = 1 << 29;  // doubled coordinates must stay within int

// Whether the edge toggles the odd-even test of (x, y): it straddles the point's row and
// meets the ray from the point to x = -10000.
bool EdgeToggles(const TPoint& p, const TPoint& q, int x, int y, int far = -10000) {
  return (p.y >= y) == (q.y < y) && (p.x <= x || q.x <= x) && SegmentsCross(p, q, TPoint(x, y), TPoint(far, y));
}

bool PolygonToggles(const TPointList& polygon, int x, int y) {
  bool inside = false;
  for (size_t i = 0; i < polygon.size(); ++i) inside ^= EdgeToggles(polygon[i], polygon[(i + 1) % polygon.size()], x, y);
  return inside;
}

}  // namespace

TGWaySystem::TGWaySystem() = default;

TGWaySystem::~TGWaySystem() = default;

bool TGWaySystem::Load(const TQelObjRef& waySystem) {
  wayPoints_.Clear();  // a null handle reads nothing
  waySystem.GetLinkList(fWaySystemPoints, kStoredOrder, wayPoints_);
  path_.clear();
  pathIndex_ = -1;
  std::vector<TPoint> flat;
  waySystem.GetPointList(fWaySystemBorder, flat);
  border_.BuildFromPoints(flat);
  edgeGrid_.Build(border_);
  const TRect bounds = border_.GetBoundingRect();
  // In doubles: a broken file's points may lie at the ends of the int range.
  const double right = double(bounds.x) + bounds.width - 1, bottom = double(bounds.y) + bounds.height - 1;
  doublable_ = std::max({std::fabs(double(bounds.x)), std::fabs(double(bounds.y)), std::fabs(right), std::fabs(bottom)}) <
               kDoublingLimit / 2;
  // The ground of the last way system must not outlive it, also when this one has none.
  triangles_.clear();
  triangulators_.clear();
  polylines_.clear();
  if (!border_.IsEmpty()) Triangulate(waySystem);
  return flat.size() >= 3;
}

void TGWaySystem::Triangulate(const TQelObjRef& waySystem) {
  const int count = border_.Count();
  std::vector<bool> isHole(count, false);
  std::vector<std::vector<int>> holes(count);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      if (i == j || border_.Item(j).empty() || !PolygonToggles(border_.Item(i), border_.Item(j)[0].x, border_.Item(j)[0].y))
        continue;
      isHole[j] = true;
      holes[i].push_back(j);
    }
  auto points = [this](const TPointList& polygon) {
    polylines_.emplace_back();
    std::vector<const TTrianglePoint*> list;
    for (const TPoint& p : polygon) {
      polylines_.back().push_back(std::make_unique<TTrianglePoint>(TTrianglePoint{double(p.x), double(p.y)}));
      list.push_back(polylines_.back().back().get());
    }
    return list;
  };
  for (int i = 0; i < count; ++i) {
    if (isHole[i] || border_.Item(i).size() < 3) continue;
    auto cdt = std::make_unique<TCDT>(points(border_.Item(i)));
    for (int j : holes[i])
      if (border_.Item(j).size() >= 3) cdt->AddHole(points(border_.Item(j)));
    std::string error;
    if (!cdt->Triangulate(error)) {
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"waysystem %d %s on scene %s is not regular and cannot be triangulated: %s",
                   waySystem.GetKey().objectId, waySystem.GetName().ToWide().c_str(),
                   waySystem.GetParent().GetName().ToWide().c_str(), FromUTF8(error).c_str());
      continue;
    }
    for (const TTriangle& triangle : cdt->GetTriangles()) triangles_.push_back(&triangle);
    triangulators_.push_back(std::move(cdt));
  }
}

void TGWaySystem::RebuildScaleTable() {
  scaleTable_.clear();
  for (TQuenvalineObject* point : wayPoints_) {
    const int size = point->GetInt(fPointSize);
    if (size != -1) scaleTable_.push_back({point->GetPoint(fPointPosition).y, static_cast<int16_t>(size)});
  }
  std::stable_sort(scaleTable_.begin(), scaleTable_.end(),
                   [](const ScaleEntry& a, const ScaleEntry& b) { return a.y < b.y; });
}

float TGWaySystem::GetScaleAt(const TPoint& point) const {
  if (scaleTable_.empty()) return 100;
  if (scaleTable_.size() == 1) return scaleTable_[0].scale;
  size_t i = 0;
  while (i + 1 < scaleTable_.size() && point.y > scaleTable_[i].y) ++i;
  if (i == 0) i = 1;
  const ScaleEntry &low = scaleTable_[i - 1], &high = scaleTable_[i];
  const float divisor = high.y == low.y ? 1.0f : float(high.y - low.y);
  return float(low.scale) + float(high.scale - low.scale) * float(point.y - low.y) / divisor;
}

TQelObjRef TGWaySystem::NearestWayPoint(const TPoint& point) const {
  TQelObjRef best;
  int64_t bestDistance = INT64_MAX;
  for (TQuenvalineObject* wayPoint : wayPoints_) {
    const TPoint d = wayPoint->GetPoint(fPointPosition) - point;
    const int64_t distance = int64_t(d.x) * d.x + int64_t(d.y) * d.y;
    if (distance < bestDistance) {
      bestDistance = distance;
      best.Set(wayPoint);
    }
  }
  return best;
}

TQelObjRef TGWaySystem::NearestVisibleWayPoint(const TPoint& point, TQelObjList& visible) const {
  TQelObjRef best;
  int64_t bestDistance = INT64_MAX;
  for (TQuenvalineObject* wayPoint : wayPoints_) {
    const TPoint position = wayPoint->GetPoint(fPointPosition);
    if (IsLineBlocked(point, position)) continue;
    visible.PushBack(wayPoint);
    const TPoint d = position - point;
    const int64_t distance = int64_t(d.x) * d.x + int64_t(d.y) * d.y;
    if (distance < bestDistance) {
      bestDistance = distance;
      best.Set(wayPoint);
    }
  }
  return best;
}

bool TGWaySystem::IsLineBlocked(const TPoint& from, const TPoint& to) const {
  return border_.CrossesSegment(from, to);
}

namespace {

bool SameEdge(const TBorderEdge& edge, double ax, double ay, double bx, double by) {
  const TPoint &p = edge.p, &q = edge.q;
  return (p.x == ax && p.y == ay && q.x == bx && q.y == by) || (q.x == ax && q.y == ay && p.x == bx && p.y == by);
}

// Whether the edge keeps the segment from a along (dx, dy) off the ground: it crosses it, or lies
// on its line and partly over it. Along and across are kept scaled by the segment's length:
// whole-number corners then give exact signs, where a unit vector would let a corner on the line
// fall off it by rounding.
bool EdgeRefuses(const TBorderEdge& edge, double ax, double ay, double dx, double dy) {
  const double squared = dx * dx + dy * dy;
  const TPoint &p = edge.p, &q = edge.q;
  const double alongP = (p.x - ax) * dx + (p.y - ay) * dy, acrossP = (p.x - ax) * dy - (p.y - ay) * dx;
  const double alongQ = (q.x - ax) * dx + (q.y - ay) * dy, acrossQ = (q.x - ax) * dy - (q.y - ay) * dx;
  if ((acrossP < 0 && acrossQ > 0) || (acrossP > 0 && acrossQ < 0)) {
    const double crossing = alongP + acrossP * (alongP - alongQ) / (acrossQ - acrossP);
    return crossing >= 0 && crossing <= squared;
  }
  if (acrossP != 0 || acrossQ != 0) return false;
  // An edge that only meets the segment at one end, on its line, does not overlap it.
  const bool before = alongP <= 0 && alongQ <= 0, beyond = alongP >= squared && alongQ >= squared;
  const bool within = alongP >= 0 && alongP <= squared && alongQ >= 0 && alongQ <= squared;
  return !before && !beyond && !within;
}

}  // namespace

bool TGWaySystem::IsSegmentInside(double ax, double ay, double bx, double by) const {
  TBorderEdge refusal{};
  return IsSegmentInside(ax, ay, bx, by, refusal);
}

bool TGWaySystem::IsSegmentInside(double ax, double ay, double bx, double by, TBorderEdge& refusal) const {
  const double dx = bx - ax, dy = by - ay;
  if (dx == 0 && dy == 0) return ContainsPoint(TruncateToInt(ax), TruncateToInt(ay));
  const auto same = [&](const TBorderEdge& edge) { return SameEdge(edge, ax, ay, bx, by); };
  const auto refuses = [&](const TBorderEdge& edge) { return EdgeRefuses(edge, ax, ay, dx, dy); };
  if (edgeGrid_.AnyAt(ax, ay, same)) {
    // A segment that is itself an edge is inside unless an edge before it in border order
    // refuses it, so it takes the walk over all edges in order.
    for (const auto& polygon : border_)
      for (size_t i = 0; i < polygon->size(); ++i) {
        const TBorderEdge edge{(*polygon)[i], (*polygon)[(i + 1) % polygon->size()]};
        if (same(edge)) return true;
        if (refuses(edge)) return false;
      }
    return ContainsMidpoint(ax + bx, ay + by);
  }
  // Any edge that refuses settles it; one is usually found near the start, sooner than the
  // middle is tested.
  if (refuses(refusal)) return false;
  const bool refused = edgeGrid_.AnyNear(ax, ay, bx, by, [&](const TBorderEdge& edge) {
    if (!refuses(edge)) return false;
    refusal = edge;
    return true;
  });
  return !refused && ContainsMidpoint(ax + bx, ay + by);
}

// The odd-even test of the point (x2 / 2, y2 / 2), on the border doubled so that it stays
// exact: a midpoint moved onto an outline by rounding would refuse a segment that stays inside.
bool TGWaySystem::ContainsMidpoint(double x2, double y2) const {
  if (!doublable_ || std::fabs(x2) > kDoublingLimit || std::fabs(y2) > kDoublingLimit)
    return ContainsPoint(TruncateToInt(x2 / 2), TruncateToInt(y2 / 2));
  const int x = TruncateToInt(x2), y = TruncateToInt(y2);
  bool inside = false;
  edgeGrid_.ForEachLeftOf(x2 / 2, y2 / 2, [&](const TBorderEdge& edge) {
    inside ^= EdgeToggles(TPoint(edge.p.x * 2, edge.p.y * 2), TPoint(edge.q.x * 2, edge.q.y * 2), x, y, -20000);
  });
  return inside;
}

// Toggles commute, so the edges near the point's row are taken in the grid's order.
bool TGWaySystem::ContainsPoint(int x, int y) const {
  bool inside = false;
  edgeGrid_.ForEachLeftOf(x, y, [&](const TBorderEdge& edge) { inside ^= EdgeToggles(edge.p, edge.q, x, y); });
  return inside;
}

void TGWaySystem::ResetWalk() {
  path_.clear();
  pathIndex_ = -1;
  legStarted_ = false;
  finalLeg_ = false;
}

void TGWaySystem::SetDirectTarget(const TPoint& point) {
  ResetWalk();
  finalLeg_ = true;
  stopAtPathEnd_ = false;
  finalPoint_ = point;
}

bool TGWaySystem::Advance(float& x, float& y, int& newDirection, float step) {
  TPoint target;
  if (finalLeg_) {
    target = finalPoint_;
  } else {
    if (path_.empty()) return false;
    target = path_[pathIndex_];
  }
  const int last = static_cast<int>(path_.size()) - 1;
  if (target == TPoint(TruncateToInt(x), TruncateToInt(y))) {
    if (pathIndex_ < last) target = path_[++pathIndex_];
    newDirection = GetVectorAngle(target.x - x, target.y - y);
  } else if (!legStarted_) {
    newDirection = GetVectorAngle(target.x - x, target.y - y);
  }
  const float oldX = x, oldY = y;
  const float dx = float(target.x) - x, dy = float(target.y) - y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  if (distance != 0) {
    x += dx * step / distance;
    y += dy * step / distance;
  }
  auto reached = [](float old, float now, float goal) {
    return old != goal && (goal > old ? now >= goal : now <= goal);
  };
  const bool arrived = (oldX == float(target.x) && oldY == float(target.y)) || reached(oldX, x, float(target.x)) ||
                       reached(oldY, y, float(target.y));
  if (!arrived) {
    legStarted_ = true;
    return false;
  }
  x = float(target.x);
  y = float(target.y);
  if (pathIndex_ < last) {
    legStarted_ = true;
    return false;
  }
  if (stopAtPathEnd_ || finalPoint_ == target) return true;
  finalLeg_ = true;
  legStarted_ = false;
  return false;
}

int TGWaySystem::GetDirectionToNextPoint(const TPoint& position) const {
  const bool onPath = !path_.empty() && pathIndex_ >= 0 && pathIndex_ < static_cast<int>(path_.size());
  const TPoint next = onPath ? path_[pathIndex_] : finalPoint_;
  return GetVectorAngle(next.x - position.x, next.y - position.y);
}

TPoint TGWaySystem::SnapToTriangles(const TPoint& point) const {
  const TWayVector p{double(point.x), double(point.y)};
  bool found = false;
  TWayVector best;
  double bestDistance = 0;
  for (const TTriangle* triangle : triangles_) {
    if (triangle->Contains(point)) return point;
    if (!TriangleNearlyContains(*triangle, p)) continue;
    const TWayVector closest = ClosestPointOnTriangle(*triangle, p);
    const double distance = (closest.x - p.x) * (closest.x - p.x) + (closest.y - p.y) * (closest.y - p.y);
    if (!found || distance < bestDistance) {
      found = true;
      best = closest;
      bestDistance = distance;
    }
  }
  if (!found || bestDistance >= 100) return point;
  return {TruncateToInt(best.x), TruncateToInt(best.y)};
}
