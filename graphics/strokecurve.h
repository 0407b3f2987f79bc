// Curved paths for the tessellator: chains of cubic Bezier curves flattened by adaptive
// subdivision, coloured and sized by gradient stops along their length, and stroked.
#pragma once

#include "graphics/strokepath.h"

#include <cstdint>
#include <vector>

/// The flattened path; segment lengths hold one entry per point (the first is 0).
struct TCurveSamples {
  std::vector<TStrokePoint> points;
  std::vector<TStrokeColor> colors;
  std::vector<double> widths;
  std::vector<double> segmentLengths{0.0};
  int32_t count = 0;
  double totalLength = 0;

  /// 0 when the point repeats the last one. Without a colour, or with width 0, the last
  /// sample's (else opaque black, width 1) is taken.
  int AddPoint(TStrokePoint point, const TStrokeColor* color, double width);
};

enum TGradientStopType : uint8_t { kStopColorAlpha = 1, kStopColor = 2, kStopAlpha = 3, kStopWidth = 4 };

struct TGradientStop {
  double position = 0;
  uint8_t type = kStopColorAlpha;
  TStrokeColor color;  ///< types 1 to 3
  double width = 0;    ///< type 4
};

struct TStrokeGradient {
  const TGradientStop* stops = nullptr;  ///< ascending positions
  int32_t count = 0;
  uint8_t unit = 0;  ///< 0: ratios of the total length, 1: pixels
};

struct TCurveOptions {
  const TStrokeOptions* stroke = nullptr;  ///< none: bevel joints, everything else zero
};

struct TInnerCurveOptions {
  bool evaluateOnly = false;  ///< flatten and colour, draw nothing
  const TCurveSamples* seed = nullptr;
};

using TCurveEmit = void (*)(void* user, double x, double y);

/// The interior points of one cubic; level 0 at the top.
void FlattenCubic(int level, TCurveEmit emit, void* user, TStrokePoint p1, TStrokePoint p2, TStrokePoint p3,
                  TStrokePoint p4, double angleTolerance, double cuspLimit, double distanceToleranceSquared);
/// p1, the interior points within 0.5 / approximationScale, then p4.
void FlattenCubicCurve(TCurveEmit emit, void* user, TStrokePoint p1, TStrokePoint p2, TStrokePoint p3,
                       TStrokePoint p4, double approximationScale, double angleTolerance, double cuspLimit);
/// The emit callback that adds a sample without colour.
void AddCurveSample(void* samples, double x, double y);
void ApplyStrokeGradient(const TStrokeGradient& gradient, TStrokeColor* colors, double* widths,
                         const double* segmentLengths, int32_t count, double totalLength);

/// points: p0, c1, c2, p1, c1, c2, p2, ... (3n + 1 for n curves).
void StrokeBezierPath(const TStrokePoint* points, const TStrokeGradient* gradient, int32_t count,
                      const TCurveOptions* options, const TInnerCurveOptions* inner);
void StrokeBezierPathPlain(const TStrokePoint* points, const TStrokeGradient* gradient, int32_t count,
                           const TCurveOptions* options);
void StrokeBezierPathSolid(const TStrokePoint* points, int32_t count, const TCurveOptions* options,
                           const TStrokeColor& color, double width);
