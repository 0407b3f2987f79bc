/*
 * Turns chains of cubic Bezier curves into the point, colour and width arrays that the path
 * tessellator strokes. Flattening halves a cubic until it is flat enough and emits points through
 * a callback, which here adds them to a sample set that also records segment lengths. The gradient
 * pass then walks those lengths and overwrites the colours and widths, so it has to run after the
 * last point is added and before stroking. The same lengths go on to the stroker, which uses them
 * to normalise segment directions.
 */
#include "graphics/strokecurve.h"

#include "graphics/strokegeometry.h"

#include <algorithm>
#include <cmath>

using namespace strokegeometry;

namespace {

constexpr double kCollinear = 1e-30;
constexpr double kAngleToleranceEpsilon = 0.01;
constexpr int kRecursionLimit = 32;

// Takes the difference of two headings, at most 2 pi in size, to the turn between them in 0..pi: a
// difference of 350 degrees is a turn of 10.
double FoldedAngle(double a) {
  a = std::fabs(a);
  return a >= kPi ? 2 * kPi - a : a;
}

double Heading(TStrokePoint from, TStrokePoint to) { return std::atan2(to.y - from.y, to.x - from.x); }

void Emit(TCurveEmit emit, void* user, TStrokePoint p) { emit(user, p.x, p.y); }

// The squared distance of p from the chord a..b when its projection s lies inside, else from
// the nearer end.
double SquaredDistanceToChord(TStrokePoint p, TStrokePoint a, TStrokePoint b, double s) {
  if (s <= 0) return SquaredDistance(p, a);
  if (s >= 1) return SquaredDistance(p, b);
  return SquaredDistance(p, a + (b - a) * s);
}

// One kind of stop (colour, alpha or width) tracked from sample to sample.
struct TStopCursor {
  // Indices into the stop array. Both stay 0 while no stop of the wanted kind is found, so stop 0
  // then supplies the value whatever its type.
  int32_t lower = 0, upper = 0;

  // Expects h not to fall from one call to the next, because upper moves forward and never back.
  // The search for lower starts at upper, so lower never ends above it.
  template <typename IsKind>
  void Advance(const TStrokeGradient& g, double h, IsKind isKind) {
    for (int32_t i = upper; i < g.count; ++i)
      if (isKind(g.stops[i].type) && g.stops[i].position >= h) {
        upper = i;
        break;
      }
    for (int32_t i = upper; i >= 0; --i)
      if (isKind(g.stops[i].type) && g.stops[i].position <= h) {
        lower = i;
        break;
      }
  }
  // Linear by position between the two stops, unclamped; the upper stop's when they agree.
  template <typename Value>
  double Interpolate(const TStrokeGradient& g, double h, Value value) const {
    const TGradientStop &lo = g.stops[lower], &hi = g.stops[upper];
    // Also keeps the division below from seeing two equal positions. Otherwise values 2 at
    // position 0 and 6 at position 1 give 3 for h = 0.25.
    if (lower == upper || hi.position == lo.position) return value(hi);
    return value(lo) + (value(hi) - value(lo)) * (h - lo.position) / (hi.position - lo.position);
  }
};

}  // namespace

// Keeps the four arrays at one entry per point: the first point adds no length, since
// segmentLengths already starts with its 0. A repeated point is dropped together with its colour
// and width, so no zero-length segment arises where two curves share an end.
int TCurveSamples::AddPoint(TStrokePoint point, const TStrokeColor* color, double width) {
  if (count > 0 && points.back() == point) return 0;
  if (count > 0) {
    const double length = std::sqrt(SquaredDistance(points.back(), point));
    segmentLengths.push_back(length);
    totalLength += length;
  }
  points.push_back(point);
  colors.push_back(color ? *color : count > 0 ? colors.back() : TStrokeColor{0, 0, 0, 1});
  widths.push_back(width != 0 ? width : count > 0 ? widths.back() : 1.0);
  ++count;
  return 1;
}

void AddCurveSample(void* samples, double x, double y) {
  static_cast<TCurveSamples*>(samples)->AddPoint({x, y}, nullptr, 0);
}

// Emits neither p1 nor p4, nor the split point of a subdivision; callers add the ends themselves.
// The tolerance is a squared distance. Past the recursion limit a piece emits nothing, which
// bounds the work on curves that never test flat.
void FlattenCubic(int level, TCurveEmit emit, void* user, TStrokePoint p1, TStrokePoint p2, TStrokePoint p3,
                  TStrokePoint p4, double angleTolerance, double cuspLimit, double tolerance) {
  if (level > kRecursionLimit) return;
  const TStrokePoint p12 = Midpoint(p1, p2), p23 = Midpoint(p2, p3), p34 = Midpoint(p3, p4);
  const TStrokePoint p123 = Midpoint(p12, p23), p234 = Midpoint(p23, p34), p1234 = Midpoint(p123, p234);
  const TStrokePoint d = p4 - p1;
  // Cross products with the chord: each is the control point's distance from the line p1..p4 times
  // the chord length. That is why the flatness tests below compare their squares with tolerance *
  // k, avoiding a square root and a division.
  double d2 = std::fabs((p2.x - p4.x) * d.y - (p2.y - p4.y) * d.x);
  double d3 = std::fabs((p3.x - p4.x) * d.y - (p3.y - p4.y) * d.x);
  const double k = d.x * d.x + d.y * d.y;
  const bool p2Off = d2 > kCollinear, p3Off = d3 > kCollinear;
  if (!p2Off && !p3Off) {
    // The ends coincide, so there is no chord to project on and plain distances from the ends take
    // over.
    if (k == 0) {
      d2 = SquaredDistance(p1, p2);
      d3 = SquaredDistance(p3, p4);
    } else {
      const double s2 = Dot(p2 - p1, d) / k, s3 = Dot(p3 - p1, d) / k;
      // Both controls lie on the chord between its ends, so the curve does too and the straight
      // segment already covers it.
      if (s2 > 0 && s2 < 1 && s3 > 0 && s3 < 1) return;
      d2 = SquaredDistanceToChord(p2, p1, p4, s2);
      d3 = SquaredDistanceToChord(p3, p1, p4, s3);
    }
    // A control point overshooting the chord by less than the tolerance stands in for the curve's
    // turning point; a larger overshoot goes on to subdivision. With the chord from 0 to 10 and p2
    // at 12, d2 is 4, so a tolerance of 1 splits the curve.
    if (d2 > d3 && d2 < tolerance) {
      Emit(emit, user, p2);
      return;
    }
    if (d2 <= d3 && d3 < tolerance) {
      Emit(emit, user, p3);
      return;
    }
  } else if (p3Off != p2Off) {
    // One control point is on the chord's line, so the other one alone decides flatness. The angle
    // compared next is the turn at that control point.
    const double dist = p3Off ? d3 : d2;
    if (dist * dist <= tolerance * k) {
      if (angleTolerance < kAngleToleranceEpsilon) {
        Emit(emit, user, p23);
        return;
      }
      const double da = p3Off ? FoldedAngle(Heading(p3, p4) - Heading(p2, p3))
                              : FoldedAngle(Heading(p2, p3) - Heading(p1, p2));
      if (da < angleTolerance) {
        Emit(emit, user, p2);
        Emit(emit, user, p3);
        return;
      }
      if (cuspLimit != 0 && da > cuspLimit) {
        Emit(emit, user, p3Off ? p3 : p2);
        return;
      }
    }
  } else if ((d2 + d3) * (d2 + d3) <= tolerance * k) {
    if (angleTolerance < kAngleToleranceEpsilon) {
      Emit(emit, user, p23);
      return;
    }
    const double a = Heading(p2, p3);
    const double da1 = FoldedAngle(a - Heading(p1, p2)), da2 = FoldedAngle(Heading(p3, p4) - a);
    if (da1 + da2 < angleTolerance) {
      Emit(emit, user, p23);
      return;
    }
    if (cuspLimit != 0) {
      if (da1 > cuspLimit) {
        Emit(emit, user, p2);
        return;
      }
      if (da2 > cuspLimit) {
        Emit(emit, user, p3);
        return;
      }
    }
  }
  // First half before second, so points come out in order from p1 to p4.
  FlattenCubic(level + 1, emit, user, p1, p12, p123, p1234, angleTolerance, cuspLimit, tolerance);
  FlattenCubic(level + 1, emit, user, p1234, p234, p34, p4, angleTolerance, cuspLimit, tolerance);
}

void FlattenCubicCurve(TCurveEmit emit, void* user, TStrokePoint p1, TStrokePoint p2, TStrokePoint p3,
                       TStrokePoint p4, double approximationScale, double angleTolerance, double cuspLimit) {
  // The recursion wants the square: a scale of 2 gives 0.25, passed on as 0.0625.
  const double tolerance = 0.5 / approximationScale;
  Emit(emit, user, p1);
  FlattenCubic(0, emit, user, p1, p2, p3, p4, angleTolerance, cuspLimit, tolerance * tolerance);
  Emit(emit, user, p4);
}

// With fewer than two stops the arrays stay as they were. Colour, alpha and width have separate
// cursors, since stops of different kinds may be interleaved in one array.
void ApplyStrokeGradient(const TStrokeGradient& g, TStrokeColor* colors, double* widths,
                         const double* segmentLengths, int32_t count, double totalLength) {
  if (!g.stops || g.count < 2 || count < 1) return;
  const auto isColor = [](uint8_t t) { return t == kStopColorAlpha || t == kStopColor; };
  const auto isAlpha = [](uint8_t t) { return t == kStopColorAlpha || t == kStopAlpha; };
  const auto isWidth = [](uint8_t t) { return t == kStopWidth; };
  TStopCursor color, alpha, width;
  double s = 0;
  for (int32_t l = 0; l < count; ++l) {
    s += segmentLengths[l];
    // s is the distance travelled up to sample l. A path without length counts as position 0,
    // which avoids dividing by zero.
    const double h = g.unit == 0 ? (totalLength > 0 ? s / totalLength : 0) : g.unit == 1 ? s : 1;
    color.Advance(g, h, isColor);
    alpha.Advance(g, h, isAlpha);
    width.Advance(g, h, isWidth);
    const TGradientStop &lo = g.stops[color.lower], &hi = g.stops[color.upper];
    colors[l] = color.lower == color.upper || hi.position == lo.position
                    ? hi.color
                    : BlendStrokeColor(lo.color, hi.color, (h - lo.position) / (hi.position - lo.position));
    widths[l] = width.Interpolate(g, h, [](const TGradientStop& stop) { return stop.width; });
    // Must follow the colour assignment, which writes an alpha of its own; the alpha stops have
    // the last word.
    colors[l].a = static_cast<float>(alpha.Interpolate(g, h, [](const TGradientStop& stop) { return double{stop.color.a}; }));
  }
}

void StrokeBezierPath(const TStrokePoint* points, const TStrokeGradient* gradient, int32_t count,
                      const TCurveOptions* options, const TInnerCurveOptions* inner) {
  TCurveSamples samples;
  // Works on a copy, so the seed is unchanged. New points continue from its last sample, and the
  // gap to them counts towards the length.
  if (inner && inner->seed) samples = *inner->seed;
  // Steps by three because neighbouring curves share an end point. Points that don't complete a
  // curve are ignored: 6 points give one curve, 7 give two.
  for (int32_t i = 0; points && i + 3 < count; i += 3) {
    samples.AddPoint(points[i], nullptr, 0);
    FlattenCubic(0, AddCurveSample, &samples, points[i], points[i + 1], points[i + 2], points[i + 3], kPi / 12, 5.0,
                 1.0);
    samples.AddPoint(points[i + 3], nullptr, 0);
  }
  if (gradient)
    ApplyStrokeGradient(*gradient, samples.colors.data(), samples.widths.data(), samples.segmentLengths.data(),
                        samples.count, samples.totalLength);
  if ((inner && inner->evaluateOnly) || samples.count < 1) return;
  TStrokeOptions fallback;
  fallback.joint = kJointBevel;
  TStrokeRunFlags flags;
  // Borrowed from samples, which outlives the call below.
  flags.segmentLengths = samples.segmentLengths.data();
  StrokePathWithFlags(samples.points.data(), samples.colors.data(), samples.widths.data(), samples.count,
                      options && options->stroke ? options->stroke : &fallback, flags);
}

void StrokeBezierPathPlain(const TStrokePoint* points, const TStrokeGradient* gradient, int32_t count,
                           const TCurveOptions* options) {
  StrokeBezierPath(points, gradient, count, options, nullptr);
}

void StrokeBezierPathSolid(const TStrokePoint* points, int32_t count, const TCurveOptions* options,
                           const TStrokeColor& color, double width) {
  // Both stops sit at position 0. The first sample is at position 0 too, so the width cursor moves
  // to stop 1 there and stays, while the colour and alpha cursors stay on stop 0: colour and width
  // are constant along the path.
  TGradientStop stops[2];
  stops[0].type = kStopColorAlpha;
  stops[0].color = color;
  stops[1].type = kStopWidth;
  stops[1].width = width;
  const TStrokeGradient gradient{stops, 2, 0};
  StrokeBezierPath(points, &gradient, count, options, nullptr);
}
