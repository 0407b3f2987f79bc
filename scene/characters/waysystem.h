// The walkable ground of a scene for one character: its border, triangles and way points,
// the paths across it and the walk along a path.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/polygon.h"
#include "data/qelobjref.h"
#include "scene/characters/cdt.h"
#include "scene/characters/edgegrid.h"

class TGWaySystem {
public:
  TGWaySystem();
  ~TGWaySystem();
  TGWaySystem(const TGWaySystem&) = delete;
  TGWaySystem& operator=(const TGWaySystem&) = delete;

  /// Reads the border and way points of a way-system object and triangulates the border; a
  /// polygon that cannot be triangulated is logged and left without triangles. True when the
  /// border holds at least three entries.
  bool Load(const TQelObjRef& waySystem);
  /// The way points' sizes by height, for GetScaleAt.
  void RebuildScaleTable();
  /// Percent, interpolated linearly over the way points' heights; 100 without sizes.
  float GetScaleAt(const TPoint& point) const;

  /// Null without way points; ties keep the earlier one.
  TQelObjRef NearestWayPoint(const TPoint& point) const;
  /// The same among the way points the straight line reaches; those are appended to visible.
  TQelObjRef NearestVisibleWayPoint(const TPoint& point, TQelObjList& visible) const;
  /// True when the segment properly crosses a border edge.
  bool IsLineBlocked(const TPoint& from, const TPoint& to) const;
  /// True when the segment stays on the ground: it crosses no border edge and its middle is
  /// inside; a segment along a border edge counts as inside.
  bool IsSegmentInside(double ax, double ay, double bx, double by) const;
  /// Odd-even rule over all border polygons, so holes are outside.
  bool ContainsPoint(int x, int y) const;

  /// A walk from from to to over the way points towards target, or over the border's corners
  /// when no way point is in sight. A to of (-1, y) or (x, -1) ends the walk on the last way
  /// point. False when no walk was found.
  bool FindPath(const TQelObjRef& target, const TPoint& from, const TPoint& to);
  /// A walk for direct steering: straight to to when it is on the triangles, otherwise to the
  /// ground point in about the same direction at the same distance. False when neither exists.
  bool FindDirectPath(const TPoint& from, const TPoint& to);
  /// A straight walk to point, with no path.
  void SetDirectTarget(const TPoint& point);
  /// Moves (x, y) by step towards the next point of the walk; newDirection gets the degrees of
  /// a new leg and is left alone otherwise. True on arrival at the walk's end.
  bool Advance(float& x, float& y, int& newDirection, float step);
  TPoint GetFinalPoint() const { return finalPoint_; }
  int GetDirectionToNextPoint(const TPoint& position) const;
  /// A point up to 10 units off the triangles is moved onto the nearest one.
  TPoint SnapToTriangles(const TPoint& point) const;
  /// True when the walk ends at the path's last point instead of the final point.
  bool IsFinalPointOnPath() const { return stopAtPathEnd_; }

  const TPolygonList& GetBorder() const { return border_; }
  const std::vector<TPoint>& GetPath() const { return path_; }
  const std::vector<const TTriangle*>& GetTriangles() const { return triangles_; }
  int GetTriangulatorCount() const { return static_cast<int>(triangulators_.size()); }

private:
  struct ScaleEntry {
    int y;
    int16_t scale;
  };

  void Triangulate(const TQelObjRef& waySystem);
  bool ContainsMidpoint(double x2, double y2) const;
  /// IsSegmentInside, trying first the edge that refused the last segment from the same
  /// corner (nearby segments are mostly refused by the same edge); keeps the one that refuses.
  bool IsSegmentInside(double ax, double ay, double bx, double by, TBorderEdge& refusal) const;
  bool SearchWayPoints(const TQelObjRef& start, const TQelObjRef& target);
  bool SearchCorners(const TPoint& from, const TPoint& to);
  void ResetWalk();

  std::vector<ScaleEntry> scaleTable_;
  TPolygonList border_;
  TEdgeGrid edgeGrid_;
  bool doublable_ = true;  // the border doubled stays within int, for exact midpoints
  TQelObjList wayPoints_;
  std::vector<TPoint> path_;
  int pathIndex_ = -1;
  bool legStarted_ = false;
  std::vector<std::unique_ptr<TCDT>> triangulators_;
  std::vector<const TTriangle*> triangles_;  // owned by their triangulator
  std::vector<std::vector<std::unique_ptr<TTrianglePoint>>> polylines_;
  TPoint finalPoint_;
  bool finalLeg_ = false;
  bool stopAtPathEnd_ = true;
};
