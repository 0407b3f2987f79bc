// The path tessellator: polylines with a colour and a width at every point become anti-aliased
// triangle meshes (a solid core with fade bands of alpha 0 outside), drawn at once or appended
// to a mesh of the caller's.
#pragma once

#include "graphics/strokemesh.h"

#include <cstdint>

enum TStrokeJoint : int8_t { kJointMiter = 0, kJointBevel = 1, kJointRound = 2 };
/// 10 to 39 add a modifier in the tens digit: +10 caps only the start, +20 only the end, +30 none.
enum TStrokeCap : int8_t { kCapButt = 0, kCapRound = 1, kCapSquare = 2, kCapRect = 3 };

struct TStrokeTarget {
  bool outline = false;  ///< also draw every triangle as a thin outline (debug view)
  uint8_t reserved = 0;
  bool tessellateOnly = false;  ///< append to mesh instead of drawing
  TStrokeMesh* mesh = nullptr;
};

struct TStrokeOptions {
  TStrokeTarget* target = nullptr;
  int8_t joint = kJointMiter;
  int8_t cap = kCapButt;
  bool feather = false;
  double featherFactor = 0;
  bool noFeatherAtCaps = false;
  bool noFeatherAtCore = false;
};

struct TStrokeRunFlags {
  bool constantColor = false;
  bool constantWidth = false;
  bool noStartCap = false;
  bool noEndCap = false;
  bool joinedAtStart = false;  ///< the run begins at the midpoint of its first segment
  bool joinedAtEnd = false;    ///< the run ends at the midpoint of its last segment
  /// Entry k is the length of segment k-1..k; none: measured.
  const double* segmentLengths = nullptr;
};

/// The core half-width t and fade width R of a stroke width.
struct TCoreAndFade {
  double core;
  double fade;
  bool feathered;  ///< the options' feather factor scaled the fade
};
TCoreAndFade CoreAndFadeForWidth(double width, const TStrokeOptions* options = nullptr);

/// One segment's vectors from p0 to p1; snap moves thin axis-aligned lines onto pixel centres.
struct TSegmentVectors {
  double core, fade, length;
  TStrokePoint direction;  ///< unit when the segment is longer than 1e-11
  TStrokePoint coreVector, fadeVector;
};
TSegmentVectors SegmentVectors(TStrokePoint& p0, TStrokePoint& p1, double width, bool snap,
                               const TStrokeOptions* options);

// Entry points; options may be null (all fields zero).
void StrokePath(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                const TStrokeOptions* options);
void StrokePathSolid(const TStrokePoint* points, const TStrokeColor& color, double width, int32_t count,
                     const TStrokeOptions* options);
void StrokePathFixedWidth(const TStrokePoint* points, const TStrokeColor* colors, double width, int32_t count,
                          const TStrokeOptions* options);
void StrokePathFixedColor(const TStrokePoint* points, const TStrokeColor& color, const double* widths,
                          int32_t count, const TStrokeOptions* options);
void StrokeLine(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& ca,
                const TStrokeColor& cb, double wa, double wb);
void StrokeLineSolid(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& color,
                     double width);
void StrokeLineFixedWidth(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& ca,
                          const TStrokeColor& cb, double width);
void StrokeLineFixedColor(const TStrokeOptions* options, TStrokePoint a, TStrokePoint b, const TStrokeColor& color,
                          double wa, double wb);

/// Resolves the cap modifiers and splits the path into nearly straight and cornered runs.
/// A path with a coordinate or width that is not finite draws nothing.
void StrokePathWithFlags(const TStrokePoint* points, const TStrokeColor* colors, const double* widths,
                         int32_t count, const TStrokeOptions* options, const TStrokeRunFlags& flags);
/// Points from..to as one run, beginning one segment earlier (at its midpoint) when from > 0.
void StrokePathRange(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                     const TStrokeOptions* options, const TStrokeRunFlags& flags, int32_t from, int32_t to,
                     bool straight);
void StrokeCorneredRun(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                       const TStrokeOptions* options, const TStrokeRunFlags& flags);
void StrokeStraightRun(const TStrokePoint* points, const TStrokeColor* colors, const double* widths, int32_t count,
                       const TStrokeOptions* options, const TStrokeRunFlags& flags);

/// The point, colour and width at t (0, 0.5 or 1) of segment i.
TStrokeVertex PointOnSegment(const TStrokePoint* points, const TStrokeColor* colors, const double* widths,
                             const TStrokeRunFlags& flags, int32_t i, double t, double& width);
