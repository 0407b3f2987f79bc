// Stroking (tessellate only) a 10,000-point polyline of width 5 with round joints, against a
// hand-written stroker that emits one core quad and two fade quads per segment into the same
// kind of mesh. The counters give the vertices per point.
#include "graphics/strokepath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 10000;
const TStrokeColor kWhite{1, 1, 1, 1};

// A hand-drawn-looking wave: bends of a few degrees from point to point.
std::vector<TStrokePoint> Wave() {
  std::vector<TStrokePoint> points(kPoints);
  for (int i = 0; i < kPoints; ++i) points[i] = {i * 2.0, 300 + 200 * std::sin(i * 0.01) + 20 * std::sin(i * 0.07)};
  return points;
}

// One quad a segment for the core and one a side for the fade, sharing the tessellator's width table.
[[gnu::noinline]] void QuadPerSegment(const std::vector<TStrokePoint>& points, double width, TStrokeMesh& mesh) {
  const TCoreAndFade cf = CoreAndFadeForWidth(width);
  for (size_t i = 1; i < points.size(); ++i) {
    const TStrokePoint a = points[i - 1], b = points[i], d = b - a;
    const double length = std::sqrt(Dot(d, d));
    if (length <= 0) continue;
    const TStrokePoint n{-d.y / length, d.x / length};
    const TStrokePoint t = n * cf.core, r = n * (cf.core + cf.fade);
    mesh.PushQuad({a + t, kWhite}, {a - t, kWhite}, {b + t, kWhite}, {b - t, kWhite});
    mesh.PushQuad({a + t, kWhite}, {a + r, kWhite, true}, {b + t, kWhite}, {b + r, kWhite, true});
    mesh.PushQuad({a - t, kWhite}, {a - r, kWhite, true}, {b - t, kWhite}, {b - r, kWhite, true});
  }
}

void Report(benchmark::State& state, const TStrokeMesh& mesh) {
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["vertices_per_point"] = static_cast<double>(mesh.GetCount()) / kPoints;
}

void BM_StrokePathRoundJoints(benchmark::State& state) {
  const std::vector<TStrokePoint> points = Wave();
  TStrokeMesh mesh;
  TStrokeTarget target;
  target.tessellateOnly = true;
  target.mesh = &mesh;
  TStrokeOptions options;
  options.target = &target;
  options.joint = kJointRound;
  options.cap = kCapRound;
  for (auto _ : state) {
    mesh.Clear();
    StrokePathSolid(points.data(), kWhite, 5, kPoints, &options);
    benchmark::DoNotOptimize(mesh.GetWords().data());
  }
  Report(state, mesh);
}
BENCHMARK(BM_StrokePathRoundJoints)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenQuadPerSegment(benchmark::State& state) {
  const std::vector<TStrokePoint> points = Wave();
  TStrokeMesh mesh;
  for (auto _ : state) {
    mesh.Clear();
    QuadPerSegment(points, 5, mesh);
    benchmark::DoNotOptimize(mesh.GetWords().data());
  }
  Report(state, mesh);
}
BENCHMARK(BM_HandWrittenQuadPerSegment)->Unit(benchmark::kMicrosecond);

}  // namespace
