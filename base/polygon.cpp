// Polygon lists and the point, edge and segment tests on polygons.
#include "base/polygon.h"

#include "base/log.h"
#include "base/planegeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Minimum and maximum over any number of point lists; no points give the zero rect.
struct Bounds {
  // The limits start reversed, so the first point added sets all four.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  bool any = false;
  void Add(const TPointList& points) {
    for (const TPoint& p : points) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
      any = true;
    }
  }
  // Points far apart, as a broken file may give, saturate the size rather than overflow it.
  TRect Rect() const {
    // Both extreme pixels belong to the rect, hence the + 1: x from 2 to 5 is a width of 4.
    return any ? TRect(minX, minY, TruncateToInt(double(maxX) - minX + 1), TruncateToInt(double(maxY) - minY + 1))
               : TRect();
  }
};

}  // namespace

// A point on the outline counts as outside, unlike in TTriangle::Contains.
bool PolygonContains(const TPoint& p, const TPointList& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  // Crossing number of the ray to +x, with each edge half-open in y so that a vertex the
  // outline passes through counts once and one where it turns back counts twice or not at all;
  // horizontal edges never cross. The side of the crossing comes from an exact cross product.
  bool inside = false;
  // Starting from the last point brings in the closing edge.
  const TPoint* a = &polygon[n - 1];
  for (const TPoint& b : polygon) {
    if ((a->y > p.y) != (b.y > p.y)) {
      const int64_t dy = int64_t(b.y) - a->y;
      const int64_t side = (int64_t(b.x) - a->x) * (int64_t(p.y) - a->y) - (int64_t(p.x) - a->x) * dy;
      if (side == 0) return false;  // on the edge
      // side / dy is the distance from p to the crossing along x, so equal signs put the crossing
      // to the right of p. For the edge (4,0)–(4,4) and p (1,2), side is 12 and dy is 4: it
      // counts.
      if ((side > 0) == (dy > 0)) inside = !inside;
    } else if (a->y == p.y) {
      // The edge lies on the scanline only from a: p is on the outline at a or along a–b.
      if (p.x == a->x || (b.y == p.y && std::min(a->x, b.x) <= p.x && p.x <= std::max(a->x, b.x)))
        return false;
    }
    a = &b;
  }
  return inside;
}

TRect GetPointsBoundingRect(const TPointList& points) {
  Bounds bounds;
  bounds.Add(points);
  return bounds.Rect();
}

// Each point gets a square of the given size that starts offset pixels before it: size 5 and
// offset 2 put the square of (10,10) at (8,8). Where squares overlap, the lowest index wins.
int FindPointIndexNear(const TPoint& p, const TPointList& points, int size, int offset) {
  for (size_t i = 0; i < points.size(); ++i)
    if (TRect(points[i].x - offset, points[i].y - offset, size, size).Contains(p)) return static_cast<int>(i);
  return -1;
}

// Where rects overlap, the first in the list wins.
int FindRectAt(const TPoint& p, const std::vector<TRect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

// Takes the first edge that is near enough, not the closest one. On false, insertIndex is
// unchanged, but nearest may hold the candidate of a rejected edge.
bool FindEdgePointNear(const TPoint& p, const TPointList& polygon, int& insertIndex, TPoint& nearest) {
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const TPoint& a = polygon[i];
    const TPoint& b = polygon[(i + 1) % n];
    const float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
    const float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
    if (dx == 0 && dy == 0) continue;  // a repeated point has no edge to be near
    float f, gap;
    // Measure across the edge's main direction.
    if (std::fabs(dx) > std::fabs(dy)) {
      // Dividing by the larger difference avoids a zero divisor, since edges without length were
      // skipped above.
      f = (static_cast<float>(p.x) - static_cast<float>(a.x)) / dx;
      nearest = {p.x, TruncateToInt(static_cast<float>(a.y) + f * dy)};
      gap = static_cast<float>(p.y) - (static_cast<float>(a.y) + f * dy);
    } else {
      f = (static_cast<float>(p.y) - static_cast<float>(a.y)) / dy;
      nearest = {TruncateToInt(static_cast<float>(a.x) + f * dx), p.y};
      gap = static_cast<float>(p.x) - (static_cast<float>(a.x) + f * dx);
    }
    const int truncatedGap = TruncateToInt(gap);
    // f stops short of 1 because the end point belongs to the next edge. The truncated gap admits
    // distances below 2 pixels on either side.
    if (f >= 0 && f < 1 && truncatedGap >= -1 && truncatedGap <= 1) {
      // Inserting here puts the new point between a and b; for the closing edge the index is n,
      // which appends. Near the edge (0,0)–(10,0), the first of its polygon, p (4,1) gives index 1
      // and nearest (4,0).
      insertIndex = static_cast<int>(i) + 1;
      return true;
    }
  }
  return false;
}

// A segment through a corner can meet both edges that share it and then counts twice.
int CountSegmentCrossings(const TPoint& a, const TPoint& b, const TPointList& polygon) {
  if (polygon.size() < 3) return 0;
  int count = 0;
  const TPoint* previous = &polygon.back();
  for (const TPoint& current : polygon) {
    if (SegmentsCross(a, b, *previous, current)) ++count;
    previous = &current;
  }
  return count;
}

// A segment wholly inside meets no edge and gives false. Unlike in CountSegmentCrossings, a list
// of two points is tested as well.
bool SegmentCrossesPolygon(const TPoint& a, const TPoint& b, const TPointList& polygon) {
  if (polygon.empty()) return false;
  const TPoint* previous = &polygon.back();
  for (const TPoint& current : polygon) {
    if (SegmentsCross(a, b, *previous, current)) return true;
    previous = &current;
  }
  return false;
}

// Polygons with fewer than 3 points are kept and only turn the result to false. A polygon starts
// at its first point, so leading, repeated and trailing separators create no empty ones. An empty
// input gives true.
bool TPolygonList::BuildFromPoints(const TPointList& flat) {
  Clear();
  bool open = false;
  for (const TPoint& p : flat) {
    if (p == kPolygonSeparator) {
      open = false;
      continue;
    }
    if (!open) {
      polygons_.push_back(std::make_unique<TPointList>());
      open = true;
    }
    polygons_.back()->push_back(p);
  }
  return std::none_of(polygons_.begin(), polygons_.end(),
                      [](const Slot& polygon) { return polygon->size() < 3; });
}

// Separators stand only between polygons, and empty polygons are left out, so BuildFromPoints
// restores just those with points.
void TPolygonList::ToPoints(TPointList& flat) const {
  flat.clear();
  for (const Slot& polygon : polygons_) {
    if (polygon->empty()) continue;
    if (!flat.empty()) flat.push_back(kPolygonSeparator);
    flat.insert(flat.end(), polygon->begin(), polygon->end());
  }
}

void TPolygonList::Assign(const TPolygonList& other) {
  // Clearing first would destroy the source of a self-assignment.
  if (&other == this) return;
  Clear();
  for (const Slot& polygon : other.polygons_) polygons_.push_back(std::make_unique<TPointList>(*polygon));
}

// Later polygons move down by one index, but their point lists stay at the same address. A
// position out of range is ignored.
void TPolygonList::Erase(int position) {
  if (position < 0 || position >= Count()) return;
  polygons_.erase(polygons_.begin() + position);
}

TPointList* TPolygonList::At(int index) {
  // as_const picks the const overload; without it this would call itself forever. The cast is
  // valid because the list is not const here.
  return const_cast<TPointList*>(std::as_const(*this).At(index));
}

// The pointer is lent: the list still owns the polygon, and erasing that polygon ends it. Callers
// must expect null.
const TPointList* TPolygonList::At(int index) const {
  if (index >= 0 && index < Count()) return polygons_[index].get();
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Polygon %d asked of a list of %d", index, Count());
  return nullptr;
}

// A bad index gives (-1,-1) without a log line, which a real vertex at that place would look like.
TPoint TPolygonList::GetPoint(int polygon, int point) const {
  if (polygon < 0 || polygon >= Count()) return {-1, -1};
  const TPointList& points = *polygons_[polygon];
  if (point < 0 || point >= static_cast<int>(points.size())) return {-1, -1};
  return points[point];
}

// The position in the ToPoints form where polygon n starts, counted from base, provided the
// polygons before it have points. Sizes 4 and 3 give 5 for n = 1. An n out of range counts them
// all, here 9, one separator past the end.
int TPolygonList::GetFlatOffset(int n, int base) const {
  if (n < 0 || n > Count()) n = Count();
  for (int i = 0; i < n; ++i) base += static_cast<int>(polygons_[i]->size()) + 1;
  return base;
}

TRect TPolygonList::GetBoundingRect() const {
  Bounds bounds;
  for (const Slot& polygon : polygons_) bounds.Add(*polygon);
  return bounds.Rect();
}

bool TPolygonList::Contains(const TPoint& p) const {
  int count = 0;
  for (const Slot& polygon : polygons_) count += PolygonContains(p, *polygon);
  // An odd count is inside, so a polygon within another acts as a hole: a point in both counts 2
  // and is outside.
  return count % 2 == 1;
}

// On false, polygon and point are left as they were.
bool TPolygonList::FindPointNear(const TPoint& p, int& polygon, int& point, int size, int offset) const {
  for (int i = 0; i < Count(); ++i) {
    const int index = FindPointIndexNear(p, *polygons_[i], size, offset);
    if (index >= 0) {
      polygon = i;
      point = index;
      return true;
    }
  }
  return false;
}

bool TPolygonList::FindEdgeNear(const TPoint& p, int& polygon, int& insertIndex, TPoint& nearest) const {
  // The output itself is the loop counter, so after a miss polygon equals Count() and is no valid
  // index.
  for (polygon = 0; polygon < Count(); ++polygon)
    if (FindEdgePointNear(p, *polygons_[polygon], insertIndex, nearest)) return true;
  return false;
}

bool TPolygonList::CrossesSegment(const TPoint& a, const TPoint& b) const {
  return std::any_of(polygons_.begin(), polygons_.end(),
                     [&](const Slot& polygon) { return SegmentCrossesPolygon(a, b, *polygon); });
}
