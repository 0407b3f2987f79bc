// Catmull-Rom curves of a game's curve objects, sampled so that the parameter runs at nearly
// constant speed, and the cache that keeps one curve per object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"

/// One Catmull-Rom control polygon.
struct TSpline {
  std::vector<TFloatPoint> points;
  bool closed = false;
  int32_t segments = 0;  // N closed, N - 3 open; below 1 the spline has no segment

  TSpline() = default;
  TSpline(std::vector<TFloatPoint> points, bool closed);
  /// Position and derivative on the segment starting at point `first`, local parameter u.
  TFloatPoint Position(int32_t first, float u) const;
  TFloatPoint Derivative(int32_t first, float u) const;
};

/// Kind 2: a chain of four-point open sub-splines of one segment each.
struct TSplinePath {
  TSpline whole;  // all points, open, with the group count as its segment count
  std::vector<TSpline> subs;

  explicit TSplinePath(const std::vector<TFloatPoint>& points);
};

class TCurve {
public:
  enum { kOpenSpline = 0, kClosedSpline = 1, kSplinePath = 2 };

  /// A curve with too few points for its kind has no segment: it stays at its first point
  /// ((0, 0) with no points), with a zero derivative.
  TCurve(int32_t kind, const std::vector<TPoint>& points);

  /// The global parameter t for x; x = j / K falls on sample j of K, and x below 0 counts as 0.
  float GetParameter(float x) const;
  TPoint PointAt(float t) const;
  TFloatPoint DerivativeAt(float t) const;
  float GetLength() const { return length_; }
  const std::vector<float>& GetSamples() const { return samples_; }
  int32_t GetSegments() const;
  /// Whether the curve was built from exactly this kind and these points.
  bool IsBuiltFrom(int32_t kind, const std::vector<TPoint>& points) const {
    return kind == kind_ && points == points_;
  }

private:
  struct TLocation {
    const TSpline* spline = nullptr;  // null when the shape has no segment
    int32_t first = 0;
    float u = 0;
  };
  TLocation Locate(float t) const;
  void Sample();

  int32_t kind_;
  std::vector<TPoint> points_;
  float length_ = 0;
  std::vector<float> samples_;
  bool path_;
  std::unique_ptr<TSpline> spline_;    // kinds 0 and 1
  std::unique_ptr<TSplinePath> splinePath_;  // every other kind
};

/// The point at position x along the curve, each coordinate truncated toward zero.
inline TPoint CurvePointAt(const TCurve& curve, float x) { return curve.PointAt(curve.GetParameter(x)); }
inline TFloatPoint CurveDerivativeAt(const TCurve& curve, float x) {
  return curve.DerivativeAt(curve.GetParameter(x));
}
/// FastAtan2 of the derivative, in radians.
float CurveDirectionAt(const TCurve& curve, float x);

/// The curve of object `objectId` (the id alone), built on first use and kept for the run;
/// rebuilt when the object's kind or points are no longer those it was built from. Main
/// thread only; the reference stays valid until the next call for the same object.
const TCurve& GetCachedCurve(int32_t objectId, int32_t kind, const std::vector<TPoint>& points);
