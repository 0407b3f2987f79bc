// Plane geometry on whole-pixel points: segments, orientation, projection, angles, triangles.
#pragma once

#include "base/geometry.h"

/// True when A–B and C–D cross; touching counts, collinear segments never cross.
bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d);
/// 1 when (C − A) × (B − A) is negative, −1 when positive, 0 when zero.
int PointOrientation(const TPoint& a, const TPoint& b, const TPoint& c);
/// True when C lies in the box spanned by A and B, edges included.
bool PointInSegmentBox(const TPoint& a, const TPoint& b, const TPoint& c);
/// Foot of the perpendicular from P on the infinite line A–B (A when A = B).
TPoint ProjectPointOnLine(const TPoint& a, const TPoint& b, const TPoint& p);
double DotFloat2(const TFloatPoint& u, const TFloatPoint& v);
/// Whole degrees 0 to 359, counter-clockwise from +x on a screen whose y axis points down.
int GetVectorAngle(double dx, double dy);

/// A vertex of the way system's triangulation.
struct TTrianglePoint {
  double x = 0;
  double y = 0;
};

/// A triangle over three points it does not own.
class TTriangle {
public:
  TTriangle(const TTrianglePoint* p0, const TTrianglePoint* p1, const TTrianglePoint* p2)
      : points_{p0, p1, p2} {}
  const TTrianglePoint* GetPoint(int index) const { return points_[index]; }
  /// Edges count as inside, either winding; a triangle of zero area contains nothing. The
  /// area is computed on first use and kept.
  bool Contains(const TPoint& p) const;

private:
  const TTrianglePoint* points_[3];
  mutable double area_ = 0;
  mutable bool areaKnown_ = false;
};
