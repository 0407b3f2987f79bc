// Plane geometry on whole-pixel points.
#include "base/planegeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// 64 bits: coordinate differences of up to 2^31 cannot overflow the product.
int64_t Cross(int64_t ux, int64_t uy, int64_t vx, int64_t vy) { return ux * vy - uy * vx; }

int SignClass(int64_t v) { return (v > 0) - (v < 0); }

// The cross product of p and q, both taken relative to origin. One operand is widened first, so
// that the subtraction is done in 64 bits.
int64_t CrossOf(const TPoint& origin, const TPoint& p, const TPoint& q) {
  return Cross(int64_t(p.x) - origin.x, int64_t(p.y) - origin.y, int64_t(q.x) - origin.x,
               int64_t(q.y) - origin.y);
}

}  // namespace

// Each segment's ends must fall in different sign classes of the other's line. An end on the line
// has class 0, which differs from 1 and -1, so touching counts. Collinear segments, or one of zero
// length, give equal classes and false.
bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d) {
  return SignClass(CrossOf(a, c, b)) != SignClass(CrossOf(a, d, b)) &&
         SignClass(CrossOf(c, a, d)) != SignClass(CrossOf(c, b, d));
}

// With a (0,0), b (4,0) and c (2,3) the cross product is -12, so the result is 1.
int PointOrientation(const TPoint& a, const TPoint& b, const TPoint& c) {
  return -SignClass(CrossOf(a, c, b));
}

// This places c on the segment only together with a PointOrientation of 0.
bool PointInSegmentBox(const TPoint& a, const TPoint& b, const TPoint& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

TPoint ProjectPointOnLine(const TPoint& a, const TPoint& b, const TPoint& p) {
  const float vx = static_cast<float>(b.x) - static_cast<float>(a.x);
  const float vy = static_cast<float>(b.y) - static_cast<float>(a.y);
  const float denominator = vx * vx + vy * vy;
  if (denominator == 0) return a;
  const float numerator = (static_cast<float>(p.x) - static_cast<float>(a.x)) * vx +
                          (static_cast<float>(p.y) - static_cast<float>(a.y)) * vy;
  // The fraction t is not limited to 0..1: for a (0,0), b (8,0) and p (12,5) it is 96 / 64 = 1.5,
  // and the foot (12,0) lies beyond b.
  const double t = static_cast<double>(numerator) / static_cast<double>(denominator);
  return {a.x + TruncateToInt(vx * t), a.y + TruncateToInt(vy * t)};
}

double DotFloat2(const TFloatPoint& u, const TFloatPoint& v) {
  return static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y;
}

int GetVectorAngle(double dx, double dy) {
  // The zero vector also gives 270.
  if (dx == 0) return dy >= 0 ? 270 : 90;
  // Exactly 180 / pi: a constant a hair smaller would turn 45 into 44.99999999 and so make
  // the diagonals 44 and 316 degrees.
  constexpr double kDegreesPerRadian = 57.29577951308232;
  const int c = TruncateToInt(std::atan(-dy / dx) * kDegreesPerRadian);
  // atan covers only the right half, so dx < 0 adds 180, and 360 lifts the rest out of the
  // negatives: (1,1) gives -45, then 315; (-1,1) gives 45, then 225.
  int angle = c;
  if (dx < 0) angle = c + 180;
  else if (dy >= 0) angle = c + 360;
  return angle % 360;
}

bool TTriangle::Contains(const TPoint& p) const {
  const double x0 = points_[0]->x, y0 = points_[0]->y;
  const double x1 = points_[1]->x, y1 = points_[1]->y;
  const double x2 = points_[2]->x, y2 = points_[2]->y;
  // The area is not recomputed, so the vertices must not move after the first call.
  if (!areaKnown_) {
    const double twiceArea = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    // Twice the area is cut to a whole number, so a value below 1 counts as zero area.
    area_ = std::trunc(twiceArea) * 0.5;
    areaKnown_ = true;
  }
  if (area_ == 0) return false;
  // s and t are the weights of the second and third vertex. The area keeps its sign, which cancels
  // the winding. For (0,0), (4,0), (0,4) and p (1,1) the area is 8 and both weights are 0.25,
  // leaving 0.5 for the first: inside.
  const double s = (y0 * x2 - x0 * y2 + (y2 - y0) * p.x + (x0 - x2) * p.y) * 0.5 / area_;
  if (s < 0) return false;
  const double t = (x0 * y1 - y0 * x1 + (y0 - y1) * p.x + (x1 - x0) * p.y) * 0.5 / area_;
  if (t < 0) return false;
  return 1 - s - t >= 0;
}
