// Outlines of scene objects, action areas and way systems: polygon lists and their tests.
#pragma once

#include "base/geometry.h"

#include <memory>
#include <vector>

using TPointList = std::vector<TPoint>;

/// Separates polygons in a flat point list.
inline constexpr TPoint kPolygonSeparator{-10000, -10000};

/// Strictly inside: points on the outline are outside. Any polygon shape, in exact integers.
bool PolygonContains(const TPoint& p, const TPointList& polygon);
/// (0, 0, 0, 0) when empty.
TRect GetPointsBoundingRect(const TPointList& points);
/// Index of the first point whose square (x − offset, y − offset, size, size) contains p, or −1.
int FindPointIndexNear(const TPoint& p, const TPointList& points, int size, int offset);
/// Index of the first rectangle that contains p (TRect::Contains), or −1.
int FindRectAt(const TPoint& p, const std::vector<TRect>& rects);
/// True when p lies less than 2 units across an edge (its end point belongs to the next edge);
/// gives the index to insert a point at and the nearest point on that edge.
bool FindEdgePointNear(const TPoint& p, const TPointList& polygon, int& insertIndex, TPoint& nearest);
/// True when A–B crosses an edge, the closing edge included.
bool SegmentCrossesPolygon(const TPoint& a, const TPoint& b, const TPointList& polygon);
/// Edges (closing edge included) that A–B crosses; 0 for fewer than three points.
int CountSegmentCrossings(const TPoint& a, const TPoint& b, const TPointList& polygon);

/// Polygons read from a flat point list; a point inside an odd number of them is inside, so a
/// polygon within another is a hole.
class TPolygonList {
public:
  using Slot = std::unique_ptr<TPointList>;
  using iterator = std::vector<Slot>::iterator;
  using const_iterator = std::vector<Slot>::const_iterator;

  /// Clears, then splits at separators; false when a polygon has one or two points (it is kept).
  bool BuildFromPoints(const TPointList& flat);
  /// Non-empty polygons with one separator between them.
  void ToPoints(TPointList& flat) const;
  void Assign(const TPolygonList& other);
  void Clear() { polygons_.clear(); }
  /// Does nothing for a position outside the list.
  void Erase(int position);
  int Count() const { return static_cast<int>(polygons_.size()); }
  bool IsEmpty() const { return polygons_.empty(); }
  /// Unchecked.
  TPointList& Item(int index) { return *polygons_[index]; }
  const TPointList& Item(int index) const { return *polygons_[index]; }
  /// Null, with a warning, for an index outside the list.
  TPointList* At(int index);
  const TPointList* At(int index) const;
  iterator begin() { return polygons_.begin(); }
  iterator end() { return polygons_.end(); }
  const_iterator begin() const { return polygons_.begin(); }
  const_iterator end() const { return polygons_.end(); }
  /// The last polygon; the list must not be empty.
  TPointList& Last() { return *polygons_.back(); }
  const TPointList& Last() const { return *polygons_.back(); }

  /// (−1, −1) when either index is outside.
  TPoint GetPoint(int polygon, int point) const;
  /// base + (point count + 1) summed over polygons 0 .. n − 1; a negative n, or one beyond the
  /// list, counts them all.
  int GetFlatOffset(int n, int base) const;
  /// All 0 when there are no points.
  TRect GetBoundingRect() const;
  bool Contains(const TPoint& p) const;
  /// The first point (list order, then outline order) whose square (x − offset, y − offset,
  /// size, size) contains p.
  bool FindPointNear(const TPoint& p, int& polygon, int& point, int size, int offset) const;
  /// FindEdgePointNear on each polygon in order; without a hit polygon is Count().
  bool FindEdgeNear(const TPoint& p, int& polygon, int& insertIndex, TPoint& nearest) const;
  bool CrossesSegment(const TPoint& a, const TPoint& b) const;

private:
  std::vector<Slot> polygons_;
};
