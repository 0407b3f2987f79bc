// One two-point piece of a path: core, side fades and the caps of its ends.
#include "graphics/strokecorner.h"
#include "graphics/strokegeometry.h"

using namespace strokegeometry;

namespace {

// The fade band beyond the (pulled-in) end q, one cap step k deep, as a strip.
void EmitFlatCap(TStrokeMesh& strip, TStrokePoint q, TStrokePoint t, TStrokePoint r, TStrokePoint k,
                 const TStrokeColor& c) {
  // Six vertices give four triangles. Only the two on the core's edges keep full colour, so alpha
  // falls to 0 both along the cap step and sideways.
  strip.Push(q - t - r, c, true);
  strip.Push(q - t - r + k, c, true);
  strip.Push(q - t, c);
  strip.Push(q + t + r + k, c, true);
  strip.Push(q + t, c);
  strip.Push(q + t + r, c, true);
}

// An end of the piece with its cap kind and its segment's vectors; d is the piece's direction.
TCornerPoint EndPoint(int kind, const TSegmentVectors& vectors, TStrokePoint d) {
  TCornerPoint point;
  point.kind = static_cast<int8_t>(kind);
  point.core = vectors.coreVector;
  point.fade = vectors.fadeVector;
  point.t = static_cast<float>(vectors.core);
  point.r = static_cast<float>(vectors.fade);
  point.step = d * 0.01;
  return point;
}

}  // namespace

// Snapping and square caps move the ends, so the work is done on local copies. Each end's vectors
// and both cap vectors stay in the corner beside the mesh. A negative endCapKind gives the end the
// options' cap, like the start.
void TessellatePiece(TStrokeCorner& corner, const TStrokeOptions& options, bool capStart, bool capEnd,
                     int endCapKind) {
  corner.mesh.SetMode(kStrokeTriangles);
  TStrokePoint p0 = corner.p[0], p1 = corner.p[1];
  TStrokeColor c0 = corner.c[0], c1 = corner.c[1];
  const double w0 = corner.w[0], w1 = corner.w[1];
  ThinAlpha(c0, w0);
  ThinAlpha(c1, w1);
  const TSegmentVectors s0 = SegmentVectors(p0, p1, w0, true, &options);
  const TStrokePoint d = s0.direction;
  const double feather = CapFeather(options);
  const int startKind = options.cap;
  const int endKind = endCapKind < 0 ? options.cap : endCapKind;
  TStrokePoint startCap, endCap;
  if (capStart) {
    // A square cap lengthens the piece by core plus fade: with a core of 2 and a fade of 1 the end
    // moves out by 3.
    if (startKind == kCapSquare) p0 = p0 - d * (s0.core + s0.fade);
    startCap = -d * feather;
  }
  corner.points[0] = EndPoint(startKind, s0, d);
  TSegmentVectors s1 = s0;
  if (w1 != w0) {
    // A different end width needs vectors of its own. SegmentVectors may snap the points it is
    // given, so it gets copies and p0 and p1 stay put.
    TStrokePoint a = p0, b = p1;
    s1 = SegmentVectors(a, b, w1, true, &options);
  }
  if (capEnd) {
    if (endKind == kCapSquare) p1 = p1 + d * (s1.core + s1.fade);
    endCap = d * feather;
  }
  corner.points[1] = EndPoint(endKind, s1, d);
  corner.startCap = startCap;
  corner.endCap = endCap;

  // Pulling the end in by the cap vector makes room for the flat fade band, whose outer edge then
  // lands on p0: the feather adds no length.
  const TStrokePoint q0 = PulledIn(startKind) ? p0 - startCap : p0;
  const TStrokePoint q1 = PulledIn(endKind) ? p1 - endCap : p1;
  const TStrokePoint t0 = s0.coreVector, t1 = s1.coreVector, f0 = s0.fadeVector, f1 = s1.fadeVector;
  TStrokeMesh& m = corner.mesh;
  m.PushQuad({q0 + t0, c0}, {q0 - t0, c0}, {q1 + t1, c1}, {q1 - t1, c1});
  m.PushQuad({q0 + t0, c0}, {q0 + t0 + f0, c0, true}, {q1 + t1, c1}, {q1 + t1 + f1, c1, true});
  m.PushQuad({q0 - t0, c0}, {q0 - t0 - f0, c0, true}, {q1 - t1, c1}, {q1 - t1 - f1, c1, true});

  const struct {
    TStrokePoint point, end, capVector, core, fade;
    double t, r;
    int kind;
    TStrokeColor color;
  } caps[2] = {{p0, q0, startCap, t0, f0, s0.core, s0.fade, startKind, c0},
               {p1, q1, endCap, t1, f1, s1.core, s1.fade, endKind, c1}};
  for (const auto& cap : caps) {
    // A zero cap vector, as a feather of 0 gives, means no cap geometry at this end.
    if (IsZero(cap.capVector)) continue;
    TStrokeMesh strip(kStrokeStrip);
    if (cap.kind == kCapRound)
      EmitRoundCap(strip, cap.point, cap.core, cap.t, cap.r, d * 0.01, cap.capVector, cap.color);
    else
      EmitFlatCap(strip, cap.end, cap.core, cap.fade, cap.capVector, cap.color);
    m.Append(strip);
  }
}
