// One corner of a path: the core up to the joint, the joint itself, the fades and the caps of
// the path's ends, with the inner edges cut where short segments make them cross.
#include "graphics/strokecorner.h"

#include "graphics/strokegeometry.h"

#include <algorithm>

using namespace strokegeometry;

namespace {

// Adds the caps of the path's ends to k.mesh. It reads the finished corner records, so
// TessellateCorner has to settle the cuts first; a zero cap vector means that end has no cap.
void EmitCornerCaps(TStrokeCorner& k) {
  const TCornerPoint& mid = k.points[1];
  TStrokeMesh caps(kStrokeTriangles);
  for (int end = 0; end < 2; ++end) {
    const int index = end == 0 ? 0 : 2;
    const TStrokePoint capVector = end == 0 ? k.startCap : k.endCap;
    if (IsZero(capVector)) continue;
    const TCornerPoint& rec = k.points[index];
    const TStrokePoint p = k.p[index], t = rec.core, r = rec.fade;
    const TStrokeColor& c = k.c[index];
    // Only the short segment's cap is cut. previousFull says the first segment keeps its full
    // inner edge, so the end cap is cut then, and the start cap otherwise.
    const bool cut = mid.fadeDegenerated && mid.fadeFullyDegenerated && (end == 0 ? !mid.previousFull : mid.previousFull);
    // Each cap gets a mesh of its own, so that a cut touches neither the other cap nor the corner.
    TStrokeMesh piece(kStrokeTriangles);
    if (rec.kind == kCapRound) {
      TStrokeMesh strip(kStrokeStrip);
      EmitRoundCap(strip, p, t, rec.t, rec.r, rec.step, capVector, c);
      piece.Append(strip);
      if (cut) {
        const TStrokePoint to = mid.previousFull ? k.p[0] - k.points[0].core : k.p[2] - k.points[2].core;
        CutMeshByLine(piece, mid.coreCut, to, p + capVector - t * 2 - r);
      }
    } else {
      // The cap vector points away from the path, so a pulled-in cap starts inside the end and its
      // rim lands on p. EmitCorner moves its core ends by the same vector; the two must agree or a
      // gap opens.
      const TStrokePoint q = PulledIn(rec.kind) ? p - capVector : p, kv = capVector;
      // Four triangles span the end from q + t + r to q - t - r. Only q + t and q - t, where the
      // core ends, are not marked as rim vertices.
      piece.PushTriangle({q + t + r, c, true}, {q + t + r + kv, c, true}, {q + t, c});
      piece.PushTriangle({q + t + r + kv, c, true}, {q + t, c}, {q - t - r + kv, c, true});
      piece.PushTriangle({q + t, c}, {q - t - r + kv, c, true}, {q - t, c});
      piece.PushTriangle({q - t - r + kv, c, true}, {q - t, c}, {q - t - r, c, true});
      if (cut) CutMeshByLine(piece, mid.coreCut, mid.fadeCut, q - t - r + kv);
    }
    caps.Append(piece);
  }
  k.mesh.Append(caps);
}

// Builds the corner from records in which plus vectors point to the outer side of the bend and
// minus vectors to the inner side. The order is core, joint, inner fades, outer fades and joint
// fade, and neighbouring parts reuse the same points so that their edges meet.
void EmitCorner(TStrokeCorner& k) {
  const TCornerPoint &r0 = k.points[0], &r1 = k.points[1], &r2 = k.points[2];
  const TStrokePoint a = PulledIn(r0.kind) ? k.p[0] - k.startCap : k.p[0];
  const TStrokePoint e = PulledIn(r2.kind) ? k.p[2] - k.endCap : k.p[2];
  const TStrokePoint m = k.p[1];
  const TStrokePoint t0 = r0.core, f0 = r0.fade, t2 = r2.core, f2 = r2.fade;
  const TStrokePoint ta = r1.firstCore, fa = r1.firstFade, tb = r1.core, fb = r1.fade;
  const TStrokePoint v = r1.miter, f = r1.miterFade, sa = r0.step, sb = r1.step;
  const TStrokeColor &c0 = k.c[0], &c1 = k.c[1], &c2 = k.c[2];
  // The inner joint point is normally opposite the miter tip. When the core edges are cut by a
  // short segment, the cut point takes its place.
  const TStrokePoint inner = r1.coreDegenerated ? r1.coreCut : m - v;
  TStrokeMesh& out = k.mesh;

  // Core.
  TStrokeColor cutColor = c1;
  const bool fadeCutOnly = r1.fadeDegenerated && !r1.coreDegenerated && r1.cutParameter > 0.0001;
  // The plain case is two quads, one per segment, that meet at the inner point.
  if (!r1.coreDegenerated && !fadeCutOnly) {
    out.PushTriangle({a + t0, c0}, {m + ta, c1}, {inner, c1});
    out.PushTriangle({inner, c1}, {a + t0, c0}, {a - t0, c0});
    out.PushTriangle({inner, c1}, {m + tb, c1}, {e + t2, c2});
    out.PushTriangle({inner, c1}, {e + t2, c2}, {e - t2, c2});
  } else if (r1.coreDegenerated) {
    out.PushTriangle({a + t0, c0}, {m + ta, c1}, {inner, c1});
    out.PushTriangle({inner, c1}, {m + tb, c1}, {e + t2, c2});
    // The short segment has lost its inner edge and keeps one triangle; only the full segment gets
    // the second one that completes its quad.
    if (r1.previousFull)
      out.PushTriangle({inner, c1}, {a + t0, c0}, {a - t0, c0});
    else
      out.PushTriangle({inner, c1}, {e + t2, c2}, {e - t2, c2});
  } else {
    // The parameter runs from the full segment's far end (0) to the joint (1). For 0.81, d is 0.9:
    // the cut colour lies 0.9 of the way from c0 to c1, or 0.1 of the way from c1 to c2, so both
    // cases stay near the joint's colour.
    const double d = std::sqrt(static_cast<double>(r1.cutParameter));
    cutColor = r1.previousFull ? BlendStrokeColor(c0, c1, std::min(d, 1.0)) : BlendStrokeColor(c1, c2, 1 - d);
    const TStrokeVertex pt{r1.coreCut, cutColor};
    // The full segment's inner edge is split at pt, which gives the inner fade below a real vertex
    // to share there.
    if (r1.previousFull) {
      out.PushTriangle({m - v, c1}, {m + tb, c1}, {e + t2, c2});
      out.PushTriangle({m - v, c1}, {e + t2, c2}, {e - t2, c2});
      out.PushTriangle({a + t0, c0}, {m + ta, c1}, {m - v, c1});
      out.PushTriangle({a + t0, c0}, pt, {m - v, c1});
      out.PushTriangle({a + t0, c0}, pt, {a - t0, c0});
    } else {
      out.PushTriangle({a + t0, c0}, {m + ta, c1}, {m - v, c1});
      out.PushTriangle({m - v, c1}, {a + t0, c0}, {a - t0, c0});
      out.PushTriangle({m + tb, c1}, {m - v, c1}, {e + t2, c2});
      out.PushTriangle({m - v, c1}, {e + t2, c2}, pt);
      out.PushTriangle({e - t2, c2}, pt, {e + t2, c2});
    }
  }

  // Joint.
  const double arcStep = ArcStepForWidth(r1.t, r1.r);
  // A miter fills the triangle out to the tip as well as the one to the inner point; a bevel has
  // only the latter, and a round joint puts an arc in place of the tip.
  if (r1.kind == kJointMiter) {
    out.PushTriangle({m + ta, c1}, {m + tb, c1}, {m + v, c1});
    out.PushTriangle({m + ta, c1}, {m + tb, c1}, {inner, c1});
  } else if (r1.kind == kJointBevel) {
    out.PushTriangle({m + ta, c1}, {m + tb, c1}, {inner, c1});
  } else {
    TStrokeMesh fan(kStrokeStrip);
    EmitArc(fan, m, c1, c1, false, &inner, arcStep, ArcAngle(ta), ArcAngle(tb), r1.t, 0);
    out.Append(fan);
  }

  // Inner fades.
  if (r1.fadeDegenerated) {
    const TStrokePoint pr = r1.fadeCut;
    const bool full = r1.previousFull;
    // z, zt and zr describe the far end of the full segment, the only one that gets an inner fade
    // along its length here. That fade stops at fadeCut instead of reaching the joint.
    const TStrokePoint z = full ? a : e, zt = full ? t0 : t2, zr = full ? f0 : f2;
    const TStrokeColor& zc = full ? c0 : c2;
    const TStrokeVertex pt{r1.coreCut, r1.coreDegenerated ? c1 : cutColor};
    out.PushTriangle(pt, {z - zt, zc}, {pr, c1, true});
    out.PushTriangle({z - zt, zc}, {pr, c1, true}, {z - zt - zr, zc, true});
    if (!r1.coreDegenerated) {
      const TStrokeVertex other = full ? TStrokeVertex{e - t2, c2} : TStrokeVertex{a - t0, c0};
      // With the core intact, the wedge between the cut, the joint's inner point and the short
      // segment's inner corner is still open. Two triangles that meet at the midpoint h close it.
      const TStrokePoint h = Midpoint(pt.point, other.point);
      out.PushTriangle({m - v, c1}, pt, {h, c1, true});
      out.PushTriangle({m - v, c1}, other, {h, c1, true});
    }
  } else {
    out.PushTriangle({inner, c1}, {a - t0, c0}, {m - v - f, c1, true});
    out.PushTriangle({a - t0, c0}, {m - v - f, c1, true}, {a - t0 - f0, c0, true});
    out.PushTriangle({inner, c1}, {e - t2, c2}, {m - v - f, c1, true});
    out.PushTriangle({e - t2, c2}, {m - v - f, c1, true}, {e - t2 - f2, c2, true});
  }

  // Outer fades.
  out.PushTriangle({m + ta, c1}, {a + t0, c0}, {m + ta + fa + sa, c1, true});
  out.PushTriangle({a + t0, c0}, {m + ta + fa + sa, c1, true}, {a + t0 + f0, c0, true});
  out.PushTriangle({m + tb, c1}, {e + t2, c2}, {m + tb + fb - sb, c1, true});
  out.PushTriangle({e + t2, c2}, {m + tb + fb - sb, c1, true}, {e + t2 + f2, c2, true});

  // Joint fade.
  if (r1.kind == kJointMiter) {
    out.PushTriangle({m + v, c1}, {m + tb, c1}, {m + v + f, c1, true});
    out.PushTriangle({m + tb, c1}, {m + v + f, c1, true}, {m + tb + fb - sb, c1, true});
    out.PushTriangle({m + v, c1}, {m + ta, c1}, {m + v + f, c1, true});
    out.PushTriangle({m + ta, c1}, {m + v + f, c1, true}, {m + ta + fa + sa, c1, true});
  } else if (r1.kind == kJointBevel) {
    out.PushTriangle({m + ta, c1}, {m + tb, c1}, {m + ta + fa + sa, c1, true});
    out.PushTriangle({m + tb, c1}, {m + ta + fa + sa, c1, true}, {m + tb + fb - sb, c1, true});
  } else {
    // The ring runs between radius r1.t, where the round core ends, and r1.t + r1.r, over the same
    // angles and with the same step as the fan above.
    TStrokeMesh ring(kStrokeStrip);
    EmitArc(ring, m, Faded(c1), c1, false, nullptr, arcStep, ArcAngle(ta), ArcAngle(tb), r1.t + r1.r, r1.t);
    out.Append(ring);
  }
}

struct TWidthRecord {
  double core, fade;
};

TWidthRecord WidthRecord(double w, const TStrokeOptions& o) {
  const TCoreAndFade cf = CoreAndFadeForWidth(w, &o);
  return {cf.core, cf.fade};
}

// Makes the second segment the first one, in place: points A, B, C become B, C, C. The old first
// point is lost, so the first piece has to be drawn before this.
void ShiftDown(TStrokeCorner& k) {
  for (int i = 0; i < 2; ++i) {
    k.p[i] = k.p[i + 1];
    k.c[i] = k.c[i + 1];
    k.w[i] = k.w[i + 1];
  }
}

}  // namespace

// Returns 1 when a joined corner was built and 0 when the path was drawn as separate pieces
// instead. Points and colours in k are changed on the way (square caps move the ends, thin lines
// change alpha, pieces shift the arrays), so a caller must not read its input back from k
// afterwards.
int TessellateCorner(TStrokeCorner& k, const TStrokeOptions& options, bool capStart, bool capEnd) {
  TStrokeOptions o = options;
  for (TCornerPoint& record : k.points) record = TCornerPoint();
  k.mesh.SetMode(kStrokeTriangles);
  k.startCap = k.endCap = {};
  // The pieces that thin corners and turnbacks fall back to start from the untouched input.
  TStrokePoint inputPoints[3];
  TStrokeColor inputColors[3];
  std::copy_n(k.p, 3, inputPoints);
  std::copy_n(k.c, 3, inputColors);

  // Below 1.6 in total the corner is drawn as two separate pieces: with a feather factor of 1, a
  // width of 0.5 gives 1.5 and takes this path, while 0.7 gives 1.7 and does not.
  if ((o.feather ? o.featherFactor : 0) + k.w[1] < 1.6) {
    TessellatePiece(k, o, capStart, false, JointCap(o));
    // o.cap is about to be replaced by the joint's cap for the start of the second piece, so the
    // path's own cap is saved and passed for its far end.
    const int cap = o.cap;
    ShiftDown(k);
    o.cap = static_cast<int8_t>(JointCap(o));
    TessellatePiece(k, o, false, capEnd, cap);
    return 0;
  }

  for (int i = 0; i < 3; ++i) ThinAlpha(k.c[i], k.w[i]);
  const bool uniform = k.w[0] == k.w[1] && k.w[1] == k.w[2];
  TCornerPoint &r0 = k.points[0], &r1 = k.points[1], &r2 = k.points[2];

  // First point.
  TStrokePoint p0 = k.p[0], p1 = k.p[1];
  const TSegmentVectors s0 = SegmentVectors(p0, p1, k.w[0], false, &o);
  TStrokePoint firstCore = s0.coreVector, firstFade = s0.fadeVector;
  // With varying widths the first segment is as wide as w[1] where it reaches the joint, so the
  // vectors measured at its start cannot serve there.
  if (!uniform) {
    const TWidthRecord w1 = WidthRecord(k.w[1], o);
    firstCore = Perp(s0.direction) * w1.core;
    firstFade = Perp(s0.direction) * w1.fade;
  }
  const TStrokePoint fade0 = Outward(s0.fadeVector, k.p[1], k.p[2]);
  r0.fade = fade0;
  r0.core = FollowSigns(s0.coreVector, fade0);
  r0.step = s0.direction;
  if (capStart) {
    // A square cap lengthens the path by its half width: with core 4 and fade 1 the start moves
    // back by 5. The end cap does the same in the other direction.
    if (o.cap == kCapSquare) k.p[0] = k.p[0] - s0.direction * (s0.core + s0.fade);
    k.startCap = -s0.direction * CapFeather(o);
  }
  r0.kind = o.cap;
  r0.t = static_cast<float>(s0.core);
  r0.r = static_cast<float>(s0.fade);

  // End cap.
  const TWidthRecord w2 = WidthRecord(k.w[2], o);
  if (capEnd) {
    const TStrokePoint d2 = Unit(k.p[2] - k.p[1]);
    if (o.cap == kCapSquare) k.p[2] = k.p[2] + d2 * (w2.core + w2.fade);
    r2.step = d2;
    k.endCap = d2 * CapFeather(o);
  }

  // Middle point.
  const bool pullIn = PulledIn(o.cap);
  const TStrokePoint l = pullIn ? k.p[0] - k.startCap : k.p[0];
  const TStrokePoint n = pullIn ? k.p[2] - k.endCap : k.p[2];
  const TStrokePoint m = k.p[1];
  const TStrokePoint da = Unit(m - l), db = Unit(n - m);
  const TWidthRecord w0 = WidthRecord(k.w[0], o), w1 = WidthRecord(k.w[1], o);
  TStrokePoint t1 = Perp(da) * w0.core, f1 = Perp(da) * w0.fade;
  TStrokePoint t21 = Perp(da) * w1.core, f21 = Perp(da) * w1.fade;
  TStrokePoint t2 = Perp(db) * w1.core, f2 = Perp(db) * w1.fade;
  TStrokePoint t31 = Perp(db) * w2.core, f31 = Perp(db) * w2.fade;
  if (uniform) t21 = t1, f21 = f1, t31 = t2, f31 = f2;
  r1.core = t2;
  r1.fade = f2;
  r1.step = db;
  r1.t = static_cast<float>(w1.core);
  r1.r = static_cast<float>(w1.fade);
  r2.firstCore = t31;
  r2.firstFade = f31;

  // c is the cosine of the angle between the segments at the joint: -1 for a straight path, 0 for
  // a right angle and 1 for a path that turns straight back.
  const double c = -Dot(da, db);
  const bool zeroDegree = std::fabs(c - 1) < kNegligible;
  const bool nearlyStraight = c < -0.9999;
  // The steps are unit vectors until here. For these joints they shrink to a hundredth, so the
  // outer rims hardly reach past the joint.
  if ((c < 0 && o.joint == kJointBevel) || o.joint == kJointRound || (o.joint != kJointBevel && o.cap == kCapRound))
    for (TCornerPoint& record : k.points) record.step = record.step * 0.01;

  // Cores are turned to the outer side of the bend first, and each fade then follows its core, so
  // the two cannot end up on opposite sides of the line.
  t1 = Outward(t1, m, n);
  t21 = Outward(t21, m, n);
  f1 = FollowSigns(f1, t1);
  f21 = FollowSigns(f21, t21);
  r1.firstCore = FollowSigns(firstCore, t21);
  r1.firstFade = FollowSigns(firstFade, t21);
  t2 = Outward(t2, m, l);
  t31 = Outward(t31, m, l);
  f2 = FollowSigns(f2, t2);
  f31 = FollowSigns(f31, t31);
  r1.core = FollowSigns(r1.core, t2);
  r1.fade = FollowSigns(r1.fade, t2);

  TStrokePoint x;
  double onA = 0, onB = 0;
  bool failed = false;
  // The miter tip is where the outer core edges of both segments meet. Without a crossing, the
  // second segment's own offset stands in and the corner is treated as straight further down.
  const int miter = IntersectLines(l + t1, m + t21, n + t31, m + t2, x, onA, onB);
  if (miter == 0) {
    r1.miter = t2;
    r1.miterFade = f2;
    failed = true;
  } else {
    if (miter == 2) x = Midpoint(l + t1, m + t21);
    r1.miter = x - m;
    // The fade is stretched as much as the miter: at a right angle with core 4 and fade 1, the
    // miter (4, 4) gets a fade of (1, 1). A zero core gets no miter fade, which avoids dividing by
    // zero.
    r1.miterFade = r1.miter * (w1.core > 0 ? w1.fade / w1.core : 0);
  }

  // From here on these local vectors point to the inner side. The records filled above keep the
  // outer side, so any new use of the locals has to mind which half it is in.
  for (TStrokePoint* vector : {&t1, &f1, &t21, &f21, &t2, &f2, &t31, &f31}) *vector = -*vector;
  TStrokePoint fade1X, fade2X, core1X, core2X;
  double core1Param = 0, core2Param = 0, unused = 0;
  // fade1 means the end line across the second segment hits the inner rim of the first, so the
  // second segment is too short for the bend; fade2 is the mirror case. core1 and core2 repeat the
  // test without the fades.
  const bool fade1 = IntersectLines(n - t31 - f31, n + t31 + f31, l + t1 + f1, m + t21 + f21, fade1X, unused, unused) == 1;
  const bool fade2 = IntersectLines(l - t1 - f1, l + t1 + f1, n + t31 + f31, m + t2 + f2, fade2X, unused, unused) == 1;
  const bool core1 = IntersectLines(n - t31, n + t31, l + t1, m + t21, core1X, unused, core1Param) == 1;
  const bool core2 = IntersectLines(l - t1, l + t1, n + t31, m + t2, core2X, unused, core2Param) == 1;
  const TStrokePoint edge = (m + t21 + f21) - (l + t1 + f1);
  // True when the second segment's inner rim starts and ends on different sides of the first
  // one's. The inner rims then cross in the ordinary way and the fade needs no cut.
  const bool innerCross = (Cross(edge, n + t31 + f31 - (l + t1 + f1)) > 0) != (Cross(edge, m + t2 + f2 - (l + t1 + f1)) > 0);

  // A path that turns straight back has no usable joint, so only the longer segment is drawn. For
  // x = 0, 10, 4 the end falls within the first segment, core1 holds and 0 to 10 is drawn; for 0,
  // 10, -5 it is 10 to -5.
  if (zeroDegree) {
    TStrokeCorner& turn = k;
    std::copy_n(inputPoints, 3, turn.p);
    std::copy_n(inputColors, 3, turn.c);
    turn.startCap = turn.endCap = {};
    o.noFeatherAtCaps = true;
    if (core1) {
      TessellatePiece(turn, o, capStart, true, JointCap(o));
    } else {
      const int cap = o.cap;
      o.cap = static_cast<int8_t>(JointCap(o));
      ShiftDown(turn);
      TessellatePiece(turn, o, true, capEnd, cap);
    }
    return 0;
  }

  if ((fade1 || fade2) && !innerCross) {
    r1.fadeDegenerated = true;
    r1.fadeCut = fade1 ? fade1X : fade2X;
    r1.coreCut = fade1 ? core1X : core2X;
    r1.cutParameter = static_cast<float>(fade1 ? core1Param : core2Param);
    // 0.0001f is slightly less than the double 0.0001 that EmitCorner compares with, so a negative
    // parameter ends up in its plain core case.
    if (r1.cutParameter < 0) r1.cutParameter = 0.0001f;
    r1.previousFull = fade1;
    const bool outCap = o.cap == kCapRound || o.cap == kCapRect;
    const TStrokePoint l2 = outCap ? k.p[0] + k.startCap : k.p[0];
    const TStrokePoint n2 = outCap ? k.p[2] + k.endCap : k.p[2];
    TStrokePoint second;
    // The test is repeated with the short segment's end line stopping at its inner core corner. If
    // it still hits, the core itself reaches over the other rim; the cut moves to the new crossing
    // and that segment's cap gets trimmed too.
    const int knife = fade1 ? IntersectLines(n2 - t31 - f31, n2 + t31, l2 + t1 + f1, m + t21 + f21, second, unused, unused)
                            : IntersectLines(l2 - t1 - f1, l2 + t1, n2 + t31 + f31, m + t2 + f2, second, unused, unused);
    if (knife == 1) {
      r1.fadeFullyDegenerated = true;
      r1.fadeCut = second;
    }
  }
  // A core crossing overrides the fade's choice of full segment and cut point, because EmitCorner
  // draws the core from these fields.
  if (core1 || core2) {
    r1.coreDegenerated = true;
    r1.previousFull = core1;
    r1.coreCut = core1 ? core1X : core2X;
    r1.cutParameter = static_cast<float>(core1 ? core1Param : core2Param);
  }

  // From about 11.7 degrees down a miter becomes a bevel; at equal widths its tip would already
  // lie almost ten core offsets from the joint.
  r1.kind = o.joint == kJointMiter && c >= 0.979386 ? static_cast<int8_t>(kJointBevel) : o.joint;
  // In a nearly straight path the outer side is ill-defined, so the first segment's side is
  // carried over. Setting the miter to the core offset leaves the joint almost no area, whatever
  // joint was asked for.
  if (nearlyStraight || failed) {
    r1.fade = SameSideAs(r1.fade, r0.fade, m, l);
    r1.core = FollowSigns(r1.core, r1.fade);
    r1.miter = r1.core;
    r1.firstCore = FollowSigns(r1.firstCore, r1.core);
    r1.firstFade = FollowSigns(r1.firstFade, r1.core);
    r1.miterFade = r1.fade;
    r1.kind = kJointMiter;
  }

  TStrokePoint q1 = k.p[1], q2 = k.p[2];
  const TSegmentVectors s2 = SegmentVectors(q1, q2, k.w[2], false, &o);
  // The last offsets take the joint's side; on the other side, the second segment's quad would
  // cross over itself.
  r2.fade = SameSideAs(s2.fadeVector, r1.fade, k.p[1], k.p[2]);
  r2.core = FollowSigns(s2.coreVector, r2.fade);
  r2.kind = o.cap;
  r2.t = static_cast<float>(s2.core);
  r2.r = static_cast<float>(s2.fade);

  if (capStart || capEnd) EmitCornerCaps(k);
  EmitCorner(k);
  return 1;
}
