// Constrained Delaunay triangulation of one outline with holes: a sweep over the points
// builds the Delaunay triangulation, the outline and hole edges are then forced in by flips,
// and the triangles outside the outline or inside a hole are dropped.
#pragma once

#include <string>
#include <vector>

#include "base/planegeometry.h"

/// The caller owns the points, which must outlive the triangles. Coordinates must be whole
/// numbers of at most 2^26 in magnitude, so every predicate is exact. A point given twice (in
/// one polygon or in two) is one vertex, so holes may touch the outline or each other.
class TCDT {
public:
  explicit TCDT(const std::vector<const TTrianglePoint*>& outline);
  void AddHole(const std::vector<const TTrianglePoint*>& hole);
  /// False with the reason in error for edges that cross, a polygon with fewer than three
  /// distinct points, points all on one line or coordinates out of range; no triangles then.
  bool Triangulate(std::string& error);
  /// Counter-clockwise in a y-up frame (orientation of the corners positive).
  const std::vector<TTriangle>& GetTriangles() const { return triangles_; }

private:
  std::vector<std::vector<const TTrianglePoint*>> polygons_;
  std::vector<TTriangle> triangles_;
};
