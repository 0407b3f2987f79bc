// Geometry of the way system on doubles.
#include "scene/characters/waygeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Vector helpers on doubles carry the circle, barycentric and nearest-point calculations, which
// use triangle corners copied out by index. TriangleNearlyContains builds on
// BarycentricCoordinates, and the way system uses it to pick the triangles worth a
// ClosestPointOnTriangle call.
TWayVector Corner(const TTriangle& triangle, int index) {
  return {triangle.GetPoint(index)->x, triangle.GetPoint(index)->y};
}

TWayVector Minus(const TWayVector& a, const TWayVector& b) { return {a.x - b.x, a.y - b.y}; }
double Dot(const TWayVector& a, const TWayVector& b) { return a.x * b.x + a.y * b.y; }
TWayVector Along(const TWayVector& a, const TWayVector& d, double t) { return {a.x + d.x * t, a.y + d.y * t}; }

}  // namespace

double Distance(const TWayVector& a, const TWayVector& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool SegmentCircleCrossings(const TWayVector& a, const TWayVector& b, const TWayVector& center, double radius,
                            TWayVector& first, TWayVector& second) {
  const TWayVector d = Minus(b, a), f = Minus(a, center);
  // Puts a + t * d into the circle's equation. From (0, 0) to (10, 0) with center (5, 0) and
  // radius 3, the terms are 100, -100 and 16, so t is 0.2 and 0.8 and the points are (2, 0) and
  // (8, 0).
  const double qa = Dot(d, d), qb = 2 * Dot(f, d), qc = Dot(f, f) - radius * radius;
  const double discriminant = qb * qb - 4 * qa * qc;
  if (qa == 0 || discriminant < 0) return false;
  const double root = std::sqrt(discriminant);
  const double t1 = (-qb - root) / (2 * qa), t2 = (-qb + root) / (2 * qa);
  first = Along(a, d, t1);
  second = Along(a, d, t2);
  // One root on the segment is enough, so the other point may lie beyond its ends. Both points are
  // already written, even when this is false.
  return (t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1);
}

bool BarycentricCoordinates(const TTriangle& triangle, const TWayVector& p, double out[3]) {
  const TWayVector a = Corner(triangle, 0), b = Corner(triangle, 1), c = Corner(triangle, 2);
  // Twice the signed area; its sign cancels in the divisions, so either winding works.
  const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (area == 0) return false;
  out[1] = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
  out[2] = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
  out[0] = 1 - out[1] - out[2];
  return true;
}

bool TriangleNearlyContains(const TTriangle& triangle, const TWayVector& p) {
  double w[3];
  // The slack grows with the triangle. For corners (0, 0), (10, 0), (0, 10), the point (-1, 5) has
  // a lowest weight of -0.1 and passes, while (-3, 5) has -0.3 and fails.
  return BarycentricCoordinates(triangle, p, w) && w[0] >= -0.2 && w[1] >= -0.2 && w[2] >= -0.2;
}

// By the Voronoi regions of the corners, the edges and the face.
TWayVector ClosestPointOnTriangle(const TTriangle& triangle, const TWayVector& p) {
  const TWayVector a = Corner(triangle, 0), b = Corner(triangle, 1), c = Corner(triangle, 2);
  const TWayVector ab = Minus(b, a), ac = Minus(c, a), ap = Minus(p, a);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const TWayVector bp = Minus(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  // d1 - d3 is the squared length of ab. With the corners (0, 0), (10, 0), (0, 10) and p at (4,
  // -2), d1 is 40 and d3 is -60, so t is 0.4 and the result (4, 0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return Along(a, ab, d1 / (d1 - d3));
  const TWayVector cp = Minus(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return Along(a, ac, d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return Along(b, Minus(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Reached only when no corner or edge region matched, so p is inside and comes back as itself up
  // to rounding.
  const double denominator = 1 / (va + vb + vc);
  return {a.x + ab.x * vb * denominator + ac.x * vc * denominator,
          a.y + ab.y * vb * denominator + ac.y * vc * denominator};
}

int AngleDifference(int a, int b) {
  // Only one turn is added or taken off, so both angles should come from the same turn: 350 and 10
  // give 340, 20 and 700, hence 20.
  return std::min({std::abs(a - b), std::abs(a - b - 360), std::abs(a - b + 360)});
}
