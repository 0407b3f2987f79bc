// Catmull-Rom curves: segments, locating a global parameter, sampling and the object cache.
#include "base/curve.h"

#include <algorithm>
#include <cmath>

#include "base/fastatan.h"
#include "base/hashmap.h"
#include "base/log.h"

namespace {

// Bounds the samples of a curve whose points lie so far apart that the steps would no
// longer move the parameter (a hang) or would fill the memory.
constexpr size_t kMaxSamples = 1 << 20;

// a + 10 (a - b)
TFloatPoint Extrapolate(TFloatPoint a, TFloatPoint b) {
  return {a.x + 10 * (a.x - b.x), a.y + 10 * (a.y - b.y)};
}

// w[0] P0 + ... + w[3] P3 around the segment starting at `first`: a closed spline wraps its
// neighbours, an open one leaves a missing neighbour's term out.
TFloatPoint Weighted(const TSpline& s, int32_t first, const float (&w)[4]) {
  const int32_t n = static_cast<int32_t>(s.points.size());
  TFloatPoint r;
  auto add = [&r, &w](TFloatPoint p, int k) { r.x += p.x * w[k]; r.y += p.y * w[k]; };
  if (s.closed) {
    for (int k = 0; k < 4; ++k) add(s.points[((first - 1 + k) % n + n) % n], k);
  } else {
    if (first > 0) add(s.points[first - 1], 0);
    add(s.points[first], 1);
    if (first < n - 1) add(s.points[first + 1], 2);
    if (first < n - 2) add(s.points[first + 2], 3);
  }
  return r;
}

// Segment g of n (n >= 1) for the global parameter t, and the local parameter on it. A t below
// 0 or beyond 1 extrapolates the first or the last segment.
int32_t SegmentOf(float t, int32_t n, float& u) {
  const int32_t g = t >= 1 ? n - 1 : std::clamp(TruncateToInt(t * n), 0, n - 1);
  u = t * n - g;
  return g;
}

}  // namespace

TSpline::TSpline(std::vector<TFloatPoint> pts, bool isClosed)
    : points(std::move(pts)), closed(isClosed) {
  const int32_t n = static_cast<int32_t>(points.size());
  segments = closed ? n : n - 3;
}

TFloatPoint TSpline::Position(int32_t first, float u) const {
  const float u2 = u * u, u3 = u2 * u;
  return Weighted(*this, first,
                  {-0.5f * u3 + u2 - 0.5f * u, 1.5f * u3 - 2.5f * u2 + 1, -1.5f * u3 + 2 * u2 + 0.5f * u,
                   0.5f * u3 - 0.5f * u2});
}

TFloatPoint TSpline::Derivative(int32_t first, float u) const {
  const float u2 = u * u;
  return Weighted(*this, first,
                  {-1.5f * u2 + 2 * u - 0.5f, 4.5f * u2 - 5 * u, -4.5f * u2 + 4 * u + 0.5f, 1.5f * u2 - u});
}

TSplinePath::TSplinePath(const std::vector<TFloatPoint>& p) : whole(p, false) {
  const int32_t n = static_cast<int32_t>(p.size());
  whole.segments = static_cast<int32_t>(std::floor(static_cast<float>(n - 1) * 0.33333334f));
  for (int32_t k = 0; k < whole.segments; ++k) {
    std::vector<TFloatPoint> four;
    if (k == 0)
      four = {Extrapolate(p[0], p[1]), p[1], p[2], Extrapolate(p[3], p[2])};
    else
      four = {Extrapolate(p[3 * k + 1], p[3 * k - 1]), p[3 * k - 1], p[3 * k + 2],
              Extrapolate(p[3 * k + 3], p[3 * k + 2])};
    subs.emplace_back(std::move(four), false);
  }
}

TCurve::TCurve(int32_t kind, const std::vector<TPoint>& points)
    : kind_(kind), points_(points), path_(kind == kSplinePath) {
  std::vector<TFloatPoint> p;
  p.reserve(points.size());
  for (const TPoint& q : points) p.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
  if (kind == kOpenSpline || kind == kClosedSpline)
    spline_ = std::make_unique<TSpline>(std::move(p), kind == kClosedSpline);
  else
    splinePath_ = std::make_unique<TSplinePath>(p);
  Sample();
}

int32_t TCurve::GetSegments() const { return spline_ ? spline_->segments : splinePath_->whole.segments; }

TCurve::TLocation TCurve::Locate(float t) const {
  TLocation at;
  const int32_t n = GetSegments();
  if (n < 1) return at;
  const int32_t g = SegmentOf(t, n, at.u);
  if (path_) {
    const TSpline& sub = splinePath_->subs[g];
    const int32_t s = SegmentOf(at.u, sub.segments, at.u);
    at.spline = &sub;
    at.first = s + 1;
    return at;
  }
  // Kinds above 2 keep the path's shape but are located over all its points.
  at.spline = spline_ ? spline_.get() : &splinePath_->whole;
  at.first = at.spline->closed ? g : g + 1;
  return at;
}

void TCurve::Sample() {
  samples_ = {0.0f};
  const int32_t n = GetSegments();
  for (float t = 0; t < 1;) {
    const TFloatPoint d = DerivativeAt(t);
    float next = std::min(t + 10 / (std::hypot(d.x, d.y) * static_cast<float>(std::max(n, 1))), 1.0f);
    if (!(next > t) || samples_.size() >= kMaxSamples) {
      if (gLogLevel >= 1) LogMessage(1, L"Curve too long to sample, cut after %d samples", static_cast<int>(samples_.size()));
      next = 1;
    }
    samples_.push_back(next);
    t = next;
  }
  length_ = 10.0f * static_cast<float>(samples_.size());
}

float TCurve::GetParameter(float x) const {
  // The length table has no entry before the start: an index below 0 would wrap to its end.
  if (!(x > 0)) x = 0;
  const float scale = length_ * 0.1f;
  const uint32_t count = static_cast<uint32_t>(samples_.size());
  uint32_t c = static_cast<uint32_t>(TruncateToInt(x * scale));
  if (c >= count - 1) c = count - 2;
  return samples_[c] + (samples_[c + 1] - samples_[c]) * scale * (x - 10.0f * static_cast<float>(c) / length_);
}

TPoint TCurve::PointAt(float t) const {
  const TLocation at = Locate(t);
  TFloatPoint p;
  if (at.spline) p = at.spline->Position(at.first, at.u);
  else if (!points_.empty()) return points_.front();
  return {TruncateToInt(p.x), TruncateToInt(p.y)};
}

TFloatPoint TCurve::DerivativeAt(float t) const {
  const TLocation at = Locate(t);
  return at.spline ? at.spline->Derivative(at.first, at.u) : TFloatPoint{};
}

float CurveDirectionAt(const TCurve& curve, float x) {
  const TFloatPoint d = CurveDerivativeAt(curve, x);
  return FastAtan2(d.y, d.x);
}

namespace {

std::vector<std::unique_ptr<TCurve>> gCurves;
TIntHashMap gCurveIndex(128);

}  // namespace

const TCurve& GetCachedCurve(int32_t objectId, int32_t kind, const std::vector<TPoint>& points) {
  if (TIntHashMap::Node* node = gCurveIndex.Find(objectId)) {
    std::unique_ptr<TCurve>& curve = gCurves[node->value];
    // Rebuilt when its points or kind changed: the first build kept for the whole run would
    // move things along a curve the game no longer has.
    if (!curve->IsBuiltFrom(kind, points)) curve = std::make_unique<TCurve>(kind, points);
    return *curve;
  }
  gCurveIndex[objectId] = static_cast<int32_t>(gCurves.size());
  gCurves.push_back(std::make_unique<TCurve>(kind, points));
  return *gCurves.back();
}
