/*
 * Intersects lines, turns arcs into triangle strips and cuts triangle meshes along a line. A round
 * cap converts its two side directions to angles, picks an angle step from its radius and has the
 * arc walker write first the solid half disc and then the fade ring. The mesh cutter finds its new
 * vertices with the line intersection. Nothing is kept between calls: results go to the caller's
 * mesh or out parameters.
 */
#include "graphics/strokecorner.h"
#include "graphics/strokegeometry.h"

#include <algorithm>
#include <cmath>

using namespace strokegeometry;

namespace {

constexpr int kMaxArcAngles = 102;

bool Negligible(double v) { return v > -kNegligible && v < kNegligible; }

}  // namespace

// Returns 0 for parallel lines, 2 for coincident ones, 1 when the crossing lies within both
// segments, 3 within b only, 4 within a only and 5 within neither. For 0 and 2, onA and onB are
// left untouched. Example: (0,0)-(2,0) and (1,-1)-(1,1) give 4 as denominator, 0.5 for both
// positions and the point (1,0).
int IntersectLines(TStrokePoint a1, TStrokePoint a2, TStrokePoint b1, TStrokePoint b2, TStrokePoint& point,
                   double& onA, double& onB) {
  const double denominator = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
  const double na = (b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x);
  const double nb = (a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x);
  if (Negligible(denominator)) {
    if (Negligible(na) && Negligible(nb)) {
      point = Midpoint(a1, a2);
      return 2;
    }
    point = {0, 0};
    return 0;
  }
  onA = na / denominator;
  onB = nb / denominator;
  point = a1 + (a2 - a1) * onA;
  const bool inA = onA >= 0 && onA <= 1, inB = onB >= 0 && onB <= 1;
  if (inA && inB) return 1;
  if (inB) return 3;
  if (inA) return 4;
  return 5;
}

void EmitRoundCap(TStrokeMesh& strip, TStrokePoint p, TStrokePoint core, double t, double r, TStrokePoint step,
                  TStrokePoint capVector, const TStrokeColor& c) {
  if (!(t > 0)) return;
  step = FollowSigns(step, capVector);
  // Without the small step the two directions would be exactly half a turn apart, and EmitArc
  // could not tell which way round is shorter. Tilting both keeps the span just under pi, on the
  // step's side.
  const double a1 = ArcAngle((core + step) * (1 / t)), a2 = ArcAngle((step - core) * (1 / t));
  const double arcStep = ArcStepForWidth(t, r);
  const TStrokePoint apparent = p + core;
  EmitArc(strip, p, c, c, false, &apparent, arcStep, a1, a2, t, 0);
  strip.Push(p - core, c);
  strip.Push(p + core, c);
  strip.Jump();
  const TStrokePoint outer = core * ((t + r) / t);
  strip.Push(p + core, c);
  strip.Push(p + outer, c, true);
  EmitArc(strip, p, Faded(c), c, false, nullptr, arcStep, a1, a2, t + r, t);
  strip.Push(p - core, c);
  strip.Push(p - outer, c, true);
}

// The step is in radians and shrinks with the outer radius, so the arc length per step is constant
// within a range. With t = 2 and r = 1 it is 2.8 / 3, about 0.93, and a half circle takes five
// angles.
double ArcStepForWidth(double t, double r) {
  const double s = t + r;
  if (s <= 2.52) return 0.6 / s;
  if (s <= 4.33) return 2.8 / s;
  return 4.2 / s;
}

// Angles run from 0 to 2 pi with y negated, matching the -sin in EmitArc: (0,-1) gives pi/2 and
// (0,1) gives 3 pi/2.
double ArcAngle(TStrokePoint v) {
  // Normalised first: the cap vectors are only nearly unit.
  const TStrokePoint u = Unit(v);
  const double a = std::acos(std::clamp(u.x, -0.99999999999, 0.99999999999));
  return u.y > 0 ? 2 * kPi - a : a;
}

void EmitArc(TStrokeMesh& mesh, TStrokePoint centre, const TStrokeColor& rimColor, const TStrokeColor& innerColor,
             bool skipEnds, const TStrokePoint* apparentCentre, double step, double angle1, double angle2,
             double radius, double innerRadius) {
  // Goes the shorter way round: from 350 to 10 degrees, the start becomes -10 and the span 20.
  if (angle1 < angle2 && angle2 - angle1 > kPi) angle2 -= 2 * kPi;
  if (angle1 > angle2 && angle1 - angle2 > kPi) angle1 -= 2 * kPi;
  const double span = std::fabs(angle2 - angle1);
  // Wide strokes would need more angles than an arc may have: the step grows instead.
  step = std::max(std::fabs(step), span / (kMaxArcAngles - 1));
  if (!(step > 0)) step = 1;
  const double direction = angle2 >= angle1 ? 1 : -1;
  const auto emit = [&](double a) {
    const TStrokePoint rim{std::cos(a), -std::sin(a)};
    mesh.Push(centre + rim * radius, rimColor);
    mesh.Push(apparentCentre ? *apparentCentre : centre + rim * innerRadius, innerColor);
  };
  int emitted = 0;
  double walked = skipEnds ? step : 0;
  for (; walked < span && emitted < kMaxArcAngles; walked += step, ++emitted) emit(angle1 + direction * walked);
  if (!skipEnds && emitted < kMaxArcAngles) emit(angle2);
}

// Removes what lies on the reference point's side of the endless line through a and b. The mesh
// must be a triangle list. Triangles wholly on that side collapse to a point, so the indices of
// the others stay valid.
void CutMeshByLine(TStrokeMesh& mesh, TStrokePoint a, TStrokePoint b, TStrokePoint reference) {
  const TStrokePoint line = b - a;
  const bool referenceSide = Cross(line, reference - a) > 0;
  // Counted before cutting, so triangles appended below are not visited again.
  const int32_t triangles = mesh.GetCount() / 3;
  for (int32_t t = 0; t < triangles; ++t) {
    TStrokeVertex v[3];
    bool side[3];
    int onReference = 0;
    for (int k = 0; k < 3; ++k) {
      v[k] = {mesh.GetPoint(3 * t + k), mesh.GetColor(3 * t + k)};
      side[k] = (Cross(line, v[k].point - a) > 0) == referenceSide;
      onReference += side[k];
    }
    if (onReference == 0) continue;
    if (onReference == 3) {
      mesh.CopyVertex(3 * t, 3 * t + 1);
      mesh.CopyVertex(3 * t, 3 * t + 2);
      continue;
    }
    // The vertex alone on its side and where its two edges cross the line.
    const int lone = onReference == 1 ? (side[0] ? 0 : side[1] ? 1 : 2) : (!side[0] ? 0 : !side[1] ? 1 : 2);
    const TStrokeVertex& l = v[lone];
    const TStrokeVertex& o1 = v[(lone + 1) % 3];
    const TStrokeVertex& o2 = v[(lone + 2) % 3];
    const auto crossing = [&](const TStrokeVertex& other) {
      TStrokePoint x;
      // The 0 matters: for coincident lines IntersectLines does not set onEdge, and the blend
      // still needs a value.
      double onEdge = 0, onLine = 0;
      if (IntersectLines(l.point, other.point, a, b, x, onEdge, onLine) == 0) return other;
      return TStrokeVertex{x, BlendStrokeColor(l.color, other.color, onEdge)};
    };
    const TStrokeVertex x1 = crossing(o1), x2 = crossing(o2);
    // Cutting off one vertex leaves a quad, so a second triangle is appended; cutting off two
    // leaves a single triangle at the lone vertex.
    if (onReference == 1) {
      mesh.SetVertex(3 * t, o1.point, o1.color);
      mesh.SetVertex(3 * t + 1, o2.point, o2.color);
      mesh.SetVertex(3 * t + 2, x1.point, x1.color);
      mesh.PushTriangle(o2, x1, x2);
    } else {
      mesh.SetVertex(3 * t, l.point, l.color);
      mesh.SetVertex(3 * t + 1, x1.point, x1.color);
      mesh.SetVertex(3 * t + 2, x2.point, x2.color);
    }
  }
}
