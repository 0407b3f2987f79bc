// Point-in-polygon and 4x4 products, each beside a plain reference written here.
#include "base/matrix.h"
#include "base/polygon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A 100-vertex star-shaped outline and points spread over its bounding box.
struct PolygonFixture {
  TPointList polygon;
  TPointList points;
  // The generator is seeded with a constant, so a given build measures the same outline and points
  // on every run.
  PolygonFixture() {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> radius(300, 500), coordinate(0, 1000);
    for (int i = 0; i < 100; ++i) {
      const double angle = 6.283185307179586 * i / 100;
      const int r = radius(rng);
      // The radius never exceeds 500, which keeps both coordinates within 0 to 1000, the range the
      // test points are drawn from. A radius of 400 at angle 0 gives the vertex (900, 500).
      polygon.push_back({500 + int(r * std::cos(angle)), 500 + int(r * std::sin(angle))});
    }
    for (int i = 0; i < 1024; ++i) points.push_back({coordinate(rng), coordinate(rng)});
  }
};

// Built on the first call. Both polygon benchmarks make that call before their timed loop, so
// construction is not measured and they share one set of data.
const PolygonFixture& Polygon() {
  static const PolygonFixture fixture;
  return fixture;
}

// The textbook crossing-number test in floats (W. R. Franklin's form).
bool PlainCrossingNumber(const TPoint& p, const TPointList& polygon) {
  bool inside = false;
  const float px = float(p.x), py = float(p.y);
  // j trails i by one vertex and starts at the last, so the closing edge is tested too. An empty
  // polygon skips the loop and yields false.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const float xi = float(polygon[i].x), yi = float(polygon[i].y);
    const float xj = float(polygon[j].x), yj = float(polygon[j].y);
    // The first test passes only when the edge's ends lie on different sides of py, so yj - yi is
    // not zero when the division runs. For an edge from (0, 0) to (10, 10) and the point (3, 5),
    // the crossing is at x = 5 and 3 < 5 flips inside.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

void BM_PolygonContains(benchmark::State& state) {
  const PolygonFixture& f = Polygon();
  size_t k = 0;
  // The mask wraps the index from 1023 back to 0, which relies on the fixture holding exactly 1024
  // points.
  for (auto _ : state) benchmark::DoNotOptimize(PolygonContains(f.points[k++ & 1023], f.polygon));
}
BENCHMARK(BM_PolygonContains);

void BM_PlainCrossingNumber(benchmark::State& state) {
  const PolygonFixture& f = Polygon();
  size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PlainCrossingNumber(f.points[k++ & 1023], f.polygon));
}
BENCHMARK(BM_PlainCrossingNumber);

TMatrix4 UnrolledProduct(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 r;
  const float* x = a.m;
  const float* y = b.m;
  float* o = r.m;
// Element 4c + r sums y[r + 4k] * x[4c + k] over k from 0 to 3. For example, o[5] is y[1]x[4] +
// y[5]x[5] + y[9]x[6] + y[13]x[7].
#define COLUMN(c)                                                                                \
  o[4 * c + 0] = y[0] * x[4 * c] + y[4] * x[4 * c + 1] + y[8] * x[4 * c + 2] + y[12] * x[4 * c + 3]; \
  o[4 * c + 1] = y[1] * x[4 * c] + y[5] * x[4 * c + 1] + y[9] * x[4 * c + 2] + y[13] * x[4 * c + 3]; \
  o[4 * c + 2] = y[2] * x[4 * c] + y[6] * x[4 * c + 1] + y[10] * x[4 * c + 2] + y[14] * x[4 * c + 3]; \
  o[4 * c + 3] = y[3] * x[4 * c] + y[7] * x[4 * c + 1] + y[11] * x[4 * c + 2] + y[15] * x[4 * c + 3];
  COLUMN(0) COLUMN(1) COLUMN(2) COLUMN(3)
#undef COLUMN
  return r;
}

std::vector<TMatrix4> RandomMatrices() {
  // Reseeding on each call hands both product benchmarks the same matrices.
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> entry(-1, 1);
  std::vector<TMatrix4> matrices(256);
  for (TMatrix4& m : matrices)
    for (float& v : m.m) v = entry(rng);
  return matrices;
}

void BM_Matrix4Product(benchmark::State& state) {
  const std::vector<TMatrix4> m = RandomMatrices();
  size_t k = 0;
  for (auto _ : state) {
    // Neighbours are multiplied, and the mask pairs matrix 255 with matrix 0, so the count must
    // stay a power of two.
    const TMatrix4 r = m[k & 255] * m[(k + 1) & 255];
    benchmark::DoNotOptimize(r);
    ++k;
  }
}
BENCHMARK(BM_Matrix4Product);

void BM_UnrolledMatrix4Product(benchmark::State& state) {
  const std::vector<TMatrix4> m = RandomMatrices();
  size_t k = 0;
  for (auto _ : state) {
    const TMatrix4 r = UnrolledProduct(m[k & 255], m[(k + 1) & 255]);
    benchmark::DoNotOptimize(r);
    ++k;
  }
}
BENCHMARK(BM_UnrolledMatrix4Product);

}  // namespace
