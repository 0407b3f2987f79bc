// The geometry of the path tessellator: one corner (three points) or one two-point piece
// becomes triangles with a core, fade bands, a joint and, at the path's ends, caps.
#pragma once

#include "graphics/strokepath.h"

struct TCornerPoint {
  TStrokePoint miter;      ///< corner point to the outer crossing of the core edges
  TStrokePoint miterFade;  ///< the miter vector times fade / core
  TStrokePoint core;       ///< half the core across the point's segment, outward
  TStrokePoint fade;
  TStrokePoint step;  ///< the segment's unit direction, or a hundredth of it
  TStrokePoint firstCore, firstFade;  ///< of the segment arriving at the point
  float t = 0, r = 0;
  bool coreDegenerated = false, fadeDegenerated = false, previousFull = false;
  TStrokePoint coreCut, fadeCut;
  float cutParameter = 0;
  bool fadeFullyDegenerated = false;
  int8_t kind = 0;  ///< a cap kind at the ends, the joint kind at the middle
};

struct TStrokeCorner {
  TStrokePoint p[3];
  TStrokeColor c[3];
  double w[3] = {0, 0, 0};
  TStrokePoint startCap, endCap;
  TCornerPoint points[3];
  TStrokeMesh mesh{kStrokeTriangles};
};

/// 1 when emitted as a corner, 0 when it fell back to two-point pieces.
int TessellateCorner(TStrokeCorner& corner, const TStrokeOptions& options, bool capStart, bool capEnd);
/// p[0]..p[1] as one piece; endCapKind -1 means the options' cap kind.
void TessellatePiece(TStrokeCorner& corner, const TStrokeOptions& options, bool capStart, bool capEnd,
                     int endCapKind);

/// 0 parallel (point (0, 0)), 1 crossing inside both segments, 2 coincident (midpoint of A),
/// 3 outside A inside B, 4 inside A outside B, 5 outside both.
int IntersectLines(TStrokePoint a1, TStrokePoint a2, TStrokePoint b1, TStrokePoint b2, TStrokePoint& point,
                   double& onA, double& onB);
double ArcStepForWidth(double t, double r);
/// A fan (apparent centre or zero inner radius) or a ring into a strip, the shorter way from
/// angle1 to angle2; at most 102 angles.
void EmitArc(TStrokeMesh& mesh, TStrokePoint centre, const TStrokeColor& rimColor, const TStrokeColor& innerColor,
             bool skipEnds, const TStrokePoint* apparentCentre, double step, double angle1, double angle2,
             double radius, double innerRadius);
/// A half disc of radius t beyond p (core: the core vector at p) with a fade ring out to
/// t + r, into a strip; step is turned to the cap vector's signs.
void EmitRoundCap(TStrokeMesh& strip, TStrokePoint p, TStrokePoint core, double t, double r, TStrokePoint step,
                  TStrokePoint capVector, const TStrokeColor& c);
/// The angle of a vector on the arcs' circle (y grows downwards).
double ArcAngle(TStrokePoint v);
/// Cuts every triangle of a list by the line a..b, dropping the part on reference's side.
void CutMeshByLine(TStrokeMesh& mesh, TStrokePoint a, TStrokePoint b, TStrokePoint reference);
