// Vector rules shared by the tessellator's corner and piece geometry.
#pragma once

#include "graphics/strokepath.h"

#include <cmath>
#include <numbers>

namespace strokegeometry {

constexpr double kNegligible = 1e-11;
constexpr double kPi = std::numbers::pi;

inline bool IsZero(TStrokePoint v) { return v.x == 0 && v.y == 0; }
inline TStrokePoint Perp(TStrokePoint v) { return {-v.y, v.x}; }
inline TStrokePoint Unit(TStrokePoint d) {
  const double length = std::sqrt(Dot(d, d));
  return length > kNegligible ? d * (1 / length) : d;
}
/// Negated unless it points away from c, seen from b.
inline TStrokePoint Outward(TStrokePoint v, TStrokePoint b, TStrokePoint c) { return Dot(b - c, v) > 0 ? v : -v; }
/// Each component takes the sign (above zero or not) of the reference's.
inline TStrokePoint FollowSigns(TStrokePoint v, TStrokePoint reference) {
  if ((v.x > 0) != (reference.x > 0)) v.x = -v.x;
  if ((v.y > 0) != (reference.y > 0)) v.y = -v.y;
  return v;
}
/// v on the same side of the line a..b as reference.
inline TStrokePoint SameSideAs(TStrokePoint v, TStrokePoint reference, TStrokePoint a, TStrokePoint b) {
  const TStrokePoint line = b - a;
  return (Cross(line, v) >= 0) == (Cross(line, reference) >= 0) ? v : -v;
}
inline TStrokeColor Faded(TStrokeColor c) {
  c.a = 0;
  return c;
}
/// Lines thinner than a pixel fade with their width.
inline void ThinAlpha(TStrokeColor& c, double w) {
  if (w >= 0 && w < 1) c.a *= static_cast<float>(w - std::floor(w));
}
inline double CapFeather(const TStrokeOptions& o) { return o.feather && !o.noFeatherAtCaps ? o.featherFactor : 1.0; }
inline bool PulledIn(int kind) { return kind == kCapButt || kind == kCapSquare; }
inline int JointCap(const TStrokeOptions& o) { return o.joint == kJointRound ? kCapRound : kCapButt; }

}  // namespace strokegeometry
