/*
 * Splits a path into runs and sends each to the geometry that suits it. Each interior point is
 * classed as nearly straight or as a real corner. Straight runs become continuous strips without
 * joints, and the others are built corner by corner. Neighbouring runs meet at the middle of a
 * segment, where both suppress their caps, so the pieces join without a gap. The public entry
 * points wrap their arguments into arrays and flags for one common function, and finished meshes
 * are drawn or appended to the target mesh.
 */
#include "graphics/strokepath.h"

#include "graphics/strokecorner.h"
#include "graphics/strokegeometry.h"

#include <cmath>

using namespace strokegeometry;

namespace {

TStrokeOptions Resolved(const TStrokeOptions* options) { return options ? *options : TStrokeOptions(); }

// False only when the target both asks for tessellation alone and supplies a mesh, so Output may
// use that mesh without testing it again.
bool DrawsAtOnce(const TStrokeOptions& options) {
  return !(options.target && options.target->tessellateOnly && options.target->mesh);
}

// Appends the mesh to the target, or draws it; the outline view comes either way.
void Output(const TStrokeMesh& mesh, const TStrokeOptions& options) {
  if (DrawsAtOnce(options))
    mesh.Draw();
  else
    options.target->mesh->Append(mesh);
  if (options.target && options.target->outline) mesh.DrawOutline();
}

// With the constant flag the array may hold a single element, so no other index may be read. The
// same goes for widths.
const TStrokeColor& ColorAt(const TStrokeColor* colors, const TStrokeRunFlags& flags, int32_t i) {
  return colors[flags.constantColor ? 0 : i];
}

double WidthAt(const double* widths, const TStrokeRunFlags& flags, int32_t i) {
  return widths[flags.constantWidth ? 0 : i];
}

bool Finite(TStrokePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// The core is half the opaque width, the fade the width of the soft band outside it. The pieces
// meet at whole widths: 2 gives 0.38 from either side and 6 gives 2.5. A width of 2.5 has a core
// of 0.38 + 0.29 = 0.67. Below 1 both values stay fixed, so thinner lines get no narrower here.
TCoreAndFade CoreAndFadeForWidth(double w, const TStrokeOptions* options) {
  const double f = w - std::floor(w);
  TCoreAndFade result{0.05, 0.768, false};
  if (w >= 6)
    result = {0.5 * w - 0.5, 1.08, false};
  else if (w >= 5)
    result = {1.9 + 0.6 * f, 1.08, false};
  else if (w >= 4)
    result = {1.44 + 0.46 * f, 1.08, false};
  else if (w >= 3)
    result = {0.96 + 0.48 * f, 1.08, false};
  else if (w >= 2)
    result = {0.38 + 0.58 * f, 1.08, false};
  else if (w >= 1)
    result = {0.05 + 0.33 * f, 0.768 + 0.312 * f, false};
  // Feathering widens or narrows the fade and leaves the core alone. The flag it sets also turns
  // off pixel snapping in SegmentVectors.
  if (options && options->feather && !options->noFeatherAtCore && options->featherFactor != 1) {
    result.fade *= options->featherFactor;
    result.feathered = true;
  }
  return result;
}

// May move both end points, so callers must go on with the changed ones. The vectors run across
// the segment: for direction (1, 0) they point to (0, 1), and their negatives give the other edge.
TSegmentVectors SegmentVectors(TStrokePoint& p0, TStrokePoint& p1, double width, bool snap,
                               const TStrokeOptions* options) {
  const TCoreAndFade cf = CoreAndFadeForWidth(width, options);
  TSegmentVectors v{cf.core, cf.fade, 0, {}, {}, {}};
  if (snap && !cf.feathered && width > 0 && width <= 1) {
    // A thin vertical line on a whole x moves to the pixel centre and loses its fade: x = 10
    // becomes 10.5 with a core of 0.5, filling exactly 10 to 11. The next branch does the same for
    // horizontal lines.
    if (std::fabs(p1.x - p0.x) < kNegligible && p0.x == std::floor(p0.x)) {
      p0.x = std::trunc(p0.x) + 0.5;
      p1.x = std::trunc(p1.x) + 0.5;
      v.core = 0.5;
      v.fade = 0;
    } else if (std::fabs(p1.y - p0.y) < kNegligible && p0.y == std::floor(p0.y)) {
      p0.y = std::trunc(p0.y) + 0.5;
      p1.y = std::trunc(p1.y) + 0.5;
      v.core = 0.5;
      v.fade = 0;
    }
  }
  // Taken after snapping, so length and direction belong to the moved points. A segment too short
  // to normalise keeps its raw difference, which leaves its vectors close to zero instead of
  // dividing by almost nothing.
  const TStrokePoint d = p1 - p0;
  v.length = std::sqrt(Dot(d, d));
  v.direction = v.length > kNegligible ? d * (1 / v.length) : d;
  const TStrokePoint normal{-v.direction.y, v.direction.x};
  v.coreVector = normal * v.core;
  v.fadeVector = normal * v.fade;
  return v;
}

// Exact 0 and 1 select the segment's ends, and any other t yields the middle, not a point at t.
// Width comes back through the reference because TStrokeVertex has no room for it.
TStrokeVertex PointOnSegment(const TStrokePoint* points, const TStrokeColor* colors, const double* widths,
                             const TStrokeRunFlags& flags, int32_t i, double t, double& width) {
  if (t == 0) {
    width = WidthAt(widths, flags, i);
    return {points[i], ColorAt(colors, flags, i)};
  }
  if (t == 1) {
    width = WidthAt(widths, flags, i + 1);
    return {points[i + 1], ColorAt(colors, flags, i + 1)};
  }
  width = (WidthAt(widths, flags, i) + WidthAt(widths, flags, i + 1)) / 2;
  return {Midpoint(points[i], points[i + 1]), BlendStrokeColor(ColorAt(colors, flags, i), ColorAt(colors, flags, i + 1), 0.5)};
}

// Each corner covers the path from the middle of the arriving segment to the middle of the leaving
// one, except at free ends. Four points give two corners: p0, p1, middle of p1..p2, and then that
// middle, p2, p3. The mesh in corner collects them all and is output once.
void StrokeCorneredRun(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t n,
                       const TStrokeOptions* options, const TStrokeRunFlags& flags) {
  if (n < 2) return;
  const TStrokeOptions o = Resolved(options);
  TStrokeCorner corner;
  if (n == 2) {
    for (int k = 0; k < 2; ++k) {
      corner.p[k] = points[k];
      corner.c[k] = ColorAt(colors, flags, k);
      corner.w[k] = WidthAt(widths, flags, k);
    }
    TessellatePiece(corner, o, !flags.noStartCap, !flags.noEndCap, -1);
  } else {
    TStrokeVertex start{points[0], ColorAt(colors, flags, 0)};
    double startWidth = WidthAt(widths, flags, 0);
    // The run before this one stopped at the middle of this segment, so drawing starts there.
    if (flags.joinedAtStart) start = PointOnSegment(points, colors, widths, flags, 0, 0.5, startWidth);
    for (int32_t i = 1; i <= n - 2; ++i) {
      const bool last = i == n - 2;
      double endWidth;
      const TStrokeVertex end = last && !flags.joinedAtEnd
                                    ? PointOnSegment(points, colors, widths, flags, i, 1, endWidth)
                                    : PointOnSegment(points, colors, widths, flags, i, 0.5, endWidth);
      corner.p[0] = start.point;
      corner.c[0] = start.color;
      corner.w[0] = startWidth;
      corner.p[1] = points[i];
      corner.c[1] = ColorAt(colors, flags, i);
      corner.w[1] = WidthAt(widths, flags, i);
      corner.p[2] = end.point;
      corner.c[2] = end.color;
      corner.w[2] = endWidth;
      TessellateCorner(corner, o, i == 1 && !flags.noStartCap, last && !flags.noEndCap);
      // Reusing the end as the next start gives both corners the same point, colour and width at
      // the seam.
      start = end;
      startWidth = endWidth;
    }
  }
  Output(corner.mesh, o);
}

// Draws the run from points[1] to the middle of the last segment as three strips: the core and a
// fade band on each side. The remaining end parts are drawn as separate pieces, since they may
// need caps. Bends inside the run get no joint; the strips simply turn there.
void StrokeStraightRun(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t n,
                       const TStrokeOptions* options, const TStrokeRunFlags& flags) {
  if (n < 3) return;
  const TStrokeOptions o = Resolved(options);
  TStrokeMesh core(kStrokeStrip), plus(kStrokeStrip), minus(kStrokeStrip);
  const auto pushStrips = [&](TStrokePoint p, const TStrokeColor& c, double width, TStrokePoint from, TStrokePoint to) {
    const TCoreAndFade cf = CoreAndFadeForWidth(width, &o);
    const TStrokePoint d = Unit(to - from);
    const TStrokePoint normal{-d.y, d.x};
    // The fade begins at the core's edge, so the outer vertex lies core + fade from the centre
    // line. Its alpha of 0 makes the band blend out.
    const TStrokePoint t = normal * cf.core, outer = normal * (cf.core + cf.fade);
    core.Push(p + t, c);
    core.Push(p - t, c);
    plus.Push(p + t, c);
    plus.Push(p + outer, c, true);
    minus.Push(p - t, c);
    minus.Push(p - outer, c, true);
  };
  for (int32_t i = 1; i <= n - 2; ++i)
    pushStrips(points[i], ColorAt(colors, flags, i), WidthAt(widths, flags, i), points[i - 1], points[i]);
  double midWidth;
  // The strips stop where a following run would begin.
  const TStrokeVertex mid = PointOnSegment(points, colors, widths, flags, n - 2, 0.5, midWidth);
  pushStrips(mid.point, mid.color, midWidth, points[n - 2], points[n - 1]);

  TStrokeCorner pieces;
  double startWidth = WidthAt(widths, flags, 0);
  TStrokeVertex start{points[0], ColorAt(colors, flags, 0)};
  if (flags.joinedAtStart) start = PointOnSegment(points, colors, widths, flags, 0, 0.5, startWidth);
  pieces.p[0] = start.point;
  pieces.c[0] = start.color;
  pieces.w[0] = startWidth;
  pieces.p[1] = points[1];
  pieces.c[1] = ColorAt(colors, flags, 1);
  pieces.w[1] = WidthAt(widths, flags, 1);
  TessellatePiece(pieces, o, !flags.noStartCap, false, -1);
  // When another run follows, it draws the second half of this segment itself.
  if (!flags.joinedAtEnd) {
    pieces.p[0] = mid.point;
    pieces.c[0] = mid.color;
    pieces.w[0] = midWidth;
    pieces.p[1] = points[n - 1];
    pieces.c[1] = ColorAt(colors, flags, n - 1);
    pieces.w[1] = WidthAt(widths, flags, n - 1);
    TessellatePiece(pieces, o, false, !flags.noEndCap, -1);
  }
  for (const TStrokeMesh* mesh : {&core, &plus, &minus, &pieces.mesh}) Output(*mesh, o);
}

// Draws points from..to as one run of the path, taking in the point before from so that the run
// can start in the middle of that segment. With 10 points, the ranges 0..4 and 4..9 meet in the
// middle of 3..4: the second receives points 3 to 9, seven in number.
void StrokePathRange(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                     const TStrokeOptions* options, const TStrokeRunFlags& flags, int32_t from, int32_t to,
                     bool straight) {
  const int32_t begin = from > 0 ? from - 1 : 0;
  TStrokeRunFlags run = flags;
  if (begin > 0) run.joinedAtStart = run.noStartCap = true;
  if (to != count - 1) run.joinedAtEnd = run.noEndCap = true;
  // Shifted along with the points, so that entry i remains the length of the segment arriving at
  // point i. Constant colours and widths are not shifted, as they may have a single element.
  if (run.segmentLengths) run.segmentLengths += begin;
  const TStrokeColor* c = flags.constantColor ? colors : colors + begin;
  const double* w = flags.constantWidth ? widths : widths + begin;
  (straight ? StrokeStraightRun : StrokeCorneredRun)(points + begin, c, w, to - begin + 1, options, run);
}

void StrokePathWithFlags(const TStrokePoint* points, const TStrokeColor* colors, const double* widths,
                         int32_t count, const TStrokeOptions* options, const TStrokeRunFlags& flags) {
  if (count < 2 || !points || !colors || !widths) return;
  // One infinite or NaN coordinate or width rejects the whole path, before anything is drawn.
  for (int32_t i = 0; i < count; ++i)
    if (!Finite(points[i]) || !std::isfinite(WidthAt(widths, flags, i))) return;
  TStrokeOptions o = Resolved(options);
  TStrokeRunFlags f = flags;
  // The tens digit of the cap switches caps off (1 the end, 2 the start, 3 both) and the units
  // digit is the cap kind: 21 means kind 1 without a start cap. The digit is stripped from a copy,
  // so the caller's options keep it.
  if (o.cap >= 10) {
    const int modifier = o.cap / 10;
    if (modifier == 1 || modifier == 3) f.noEndCap = true;
    if (modifier == 2 || modifier == 3) f.noStartCap = true;
    o.cap = static_cast<int8_t>(o.cap % 10);
  }
  // Two points have no interior point to class, and thin lines of constant width go through the
  // corner code as a whole.
  if (count == 2 || (f.constantWidth && widths[0] < 1.6)) {
    StrokePathRange(points, colors, widths, count, &o, f, 0, count - 1, false);
    return;
  }
  // While inStraight is set, a is where the open straight run began; otherwise b is where the open
  // cornered run began. With 8 points of which 3 and 4 are straight, the ranges are 0..3 cornered,
  // 3..5 straight and 5..7 cornered.
  bool inStraight = false;
  int32_t a = 0, b = 0;
  for (int32_t j = 1; j <= count - 2; ++j) {
    TStrokePoint da = points[j] - points[j - 1], db = points[j + 1] - points[j];
    double la, lb;
    // Supplied lengths save the square roots, but must match the points. A zero length leaves a
    // zero vector, so the cosine is 0 and the point counts as a corner.
    if (f.segmentLengths) {
      la = f.segmentLengths[j];
      lb = f.segmentLengths[j + 1];
      if (la != 0) da = da * (1 / la);
      if (lb != 0) db = db * (1 / lb);
    } else {
      la = std::sqrt(Dot(da, da));
      lb = std::sqrt(Dot(db, db));
      da = Unit(da);
      db = Unit(db);
    }
    const double c = Dot(da, db), w = WidthAt(widths, f, j), l = la + lb;
    // c is the cosine of the turn. Turns under 10 degrees are straight, under 15 when the width is
    // below 7, and under 25 when the width exceeds the mean length of the two segments.
    const bool straight = c > 0.984807753012208 || (c > 0.9659258262890683 && w < 7) ||
                          (c > 0.9063077870366499 && w > l / 2);
    if (straight && !inStraight) {
      // A straight first interior point takes the path's start into its run, so no cornered run
      // has to be flushed before it.
      a = j == 1 ? 0 : j;
      if (a >= 2) StrokePathRange(points, colors, widths, count, &o, f, b, a, false);
      inStraight = true;
    } else if (!straight && inStraight) {
      StrokePathRange(points, colors, widths, count, &o, f, a, j, true);
      b = j;
      inStraight = false;
    }
  }
  // The run still open at the end reaches the last point, which lets it draw the end cap.
  if (inStraight)
    StrokePathRange(points, colors, widths, count, &o, f, a, count - 1, true);
  else
    StrokePathRange(points, colors, widths, count, &o, f, b, count - 1, false);
}

void StrokePath(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                const TStrokeOptions* options) {
  StrokePathWithFlags(points, colors, widths, count, options, {});
}

void StrokePathSolid(const TStrokePoint* points, const TStrokeColor& color, double width, int32_t count,
                     const TStrokeOptions* options) {
  // The flags make index 0 serve for each point, so the addresses of the two single values can
  // stand in for arrays.
  TStrokeRunFlags flags;
  flags.constantColor = flags.constantWidth = true;
  StrokePathWithFlags(points, &color, &width, count, options, flags);
}

void StrokePathFixedWidth(const TStrokePoint* points, const TStrokeColor* colors, double width, int32_t count,
                          const TStrokeOptions* options) {
  TStrokeRunFlags flags;
  flags.constantWidth = true;
  StrokePathWithFlags(points, colors, &width, count, options, flags);
}

void StrokePathFixedColor(const TStrokePoint* points, const TStrokeColor& color, const double* widths,
                          int32_t count, const TStrokeOptions* options) {
  TStrokeRunFlags flags;
  flags.constantColor = true;
  StrokePathWithFlags(points, &color, widths, count, options, flags);
}

void StrokeLine(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& ca,
                const TStrokeColor& cb, double wa, double wb) {
  const TStrokePoint points[2] = {a, b};
  const TStrokeColor colors[2] = {ca, cb};
  const double widths[2] = {wa, wb};
  StrokePath(points, colors, widths, 2, options);
}

void StrokeLineSolid(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& color,
                     double width) {
  const TStrokePoint points[2] = {a, b};
  StrokePathSolid(points, color, width, 2, options);
}

void StrokeLineFixedWidth(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& ca,
                          const TStrokeColor& cb, double width) {
  StrokeLine(options, a, b, ca, cb, width, width);
}

void StrokeLineFixedColor(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& color,
                          double wa, double wb) {
  StrokeLine(options, a, b, color, color, wa, wb);
}
