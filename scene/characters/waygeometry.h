// Geometry of the way system on doubles: distances, circles, triangles and angles.
#pragma once

#include "base/planegeometry.h"

struct TWayVector {
  double x = 0;
  double y = 0;
};

double Distance(const TWayVector& a, const TWayVector& b);

/// Where the circle around center through radius meets the line through a and b: the points
/// of both roots of the quadratic. False when the line misses the circle, a equals b, or neither
/// root lies on the segment itself.
bool SegmentCircleCrossings(const TWayVector& a, const TWayVector& b, const TWayVector& center, double radius,
                            TWayVector& first, TWayVector& second);

/// The barycentric coordinates of p in the triangle; false for a triangle of no area.
bool BarycentricCoordinates(const TTriangle& triangle, const TWayVector& p, double out[3]);
/// True when every barycentric coordinate of p is at least -0.2.
bool TriangleNearlyContains(const TTriangle& triangle, const TWayVector& p);
/// The point of the triangle (edges and inside) nearest to p.
TWayVector ClosestPointOnTriangle(const TTriangle& triangle, const TWayVector& p);

/// The smallest absolute difference of two directions in degrees, 0 to 180.
int AngleDifference(int a, int b);
