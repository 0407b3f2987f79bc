// A particle system updated and turned into vertices each frame, against a hand-written loop
// doing the same arithmetic (the same curve formula, the same corners) over plain arrays.
#include "assets/particles/particles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kCount = 10000;

// A curve from one value at key 0 to another at key 1: Line(1, 2) gives 1.5 halfway.
TValueCurve Line(float from, float to) { return {{from, to}, {0, 1}}; }

/// A point emitter whose particles live for ever, move, spin, fall, grow and fade.
void MakeSystem(TParticles& system) {
  auto emitter = std::make_unique<PointEmitter>();
  // Against a life of 1e9 a frame's 0.016 is next to nothing, so no particle dies during a run and
  // every frame has the same work.
  emitter->life = {Line(1e9f, 1e9f), Line(1e9f, 1e9f)};
  emitter->velocity = {Line(1, 1), Line(3, 3)};
  emitter->emissionDirection = {Line(0, 0), Line(6.28f, 6.28f)};
  emitter->size = {Line(8, 8), Line(16, 16)};
  emitter->spin = {Line(0.01f, 0.01f), Line(0.05f, 0.05f)};
  emitter->weight = {Line(0.1f, 0.1f), Line(0.1f, 0.1f)};
  emitter->visibility = {Line(1, 1), Line(1, 1)};
  emitter->velocityOverLife = Line(1, 0.5f);
  emitter->sizeOverLife = Line(1, 2);
  emitter->spinOverLife = Line(1, 1);
  emitter->weightOverLife = Line(1, 1);
  emitter->visibilityOverLife = Line(1, 0);
  emitter->numberOfEmitted = Line(1e6f, 1e6f);
  system.emitter = std::move(emitter);
  // The items reported per frame are kCount, so the figure holds only if the system is full after
  // the single step to tick 16 below.
  system.maximum = system.creationRate = kCount;
  system.frames.emplace_back();
  system.lastTick = 0;
  system.UpdateAt(16);
}

void ParticleSystem(benchmark::State& state) {
  TParticles system;
  MakeSystem(system);
  uint32_t tick = 16;
  for (auto _ : state) {
    // Sixteen ticks a frame, matching the dt of 0.016 in the hand-written loop.
    tick += 16;
    system.UpdateAt(tick);
    benchmark::DoNotOptimize(system.BuildVertices(1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ParticleSystem);

/// The same steps over arrays: the two-point curves written out, the corners filled in.
struct TPlain {
  std::vector<float> x, y, age, life, lastImageChange, direction, velocity, rotation, spin, weight, size, scale, alpha, visibility;
  std::vector<uint8_t> red, green, blue, vertices;
  std::vector<uint64_t> image;
  explicit TPlain(const TParticles& from) {
    for (const TParticle& p : from.particles) {
      x.push_back(p.x), y.push_back(p.y), age.push_back(p.age), life.push_back(p.life);
      lastImageChange.push_back(p.lastImageChange), image.push_back(p.imageIndex);
      direction.push_back(p.direction), velocity.push_back(p.velocity), rotation.push_back(p.rotation);
      spin.push_back(p.spin), weight.push_back(p.weight), size.push_back(p.size), scale.push_back(p.scale);
      alpha.push_back(p.alpha), visibility.push_back(p.visibility);
      red.push_back(p.red), green.push_back(p.green), blue.push_back(p.blue);
    }
    // A particle takes four corners of 36 bytes: 16 for position and texture coordinates, 4 for
    // color, 16 for center, rotation and scale.
    vertices.resize(x.size() * 144);
  }
};

/// A two-point curve as the system evaluates it between its keys.
struct TSegment {
  // Nothing is clamped: x must lie between the keys, as age / life does for a living particle, and
  // the keys must differ, or the division breaks down.
  float k0, k1, v0, v1;
  explicit TSegment(const TValueCurve& curve)
      : k0(curve.keys[0]), k1(curve.keys[1]), v0(curve.values[0]), v1(curve.values[1]) {}
  float operator()(float x) const { return v0 + (v1 - v0) * ((x - k0) / (k1 - k0)); }
};

void HandWrittenLoop(benchmark::State& state) {
  TParticles system;
  MakeSystem(system);
  TPlain p(system);
  // Speeds, spins and weights are scaled by frames, about 0.96 here, so a velocity of 2 at curve
  // value 1 moves a particle 1.92 units.
  const float dt = 0.016f, frames = dt * 60.000023f;
  const Emitter& e = *system.emitter;
  const TSegment velocity(e.velocityOverLife), weight(e.weightOverLife), spin(e.spinOverLife),
      size(e.sizeOverLife), visibility(e.visibilityOverLife);
  for (auto _ : state) {
    const size_t n = p.x.size();
    const size_t images = system.frames.size();
    for (size_t i = 0; i < n; ++i) {
      if (!(p.age[i] < p.life[i])) continue;
      // The age advances first, so the curves below are read at the new age.
      p.age[i] += dt;
      const float t = p.age[i] / p.life[i];
      const float speed = p.velocity[i] * velocity(t) * frames;
      p.x[i] += std::cos(p.direction[i]) * speed;
      p.y[i] += std::sin(p.direction[i]) * speed + p.weight[i] * frames * weight(t);
      p.rotation[i] += p.spin[i] * frames * spin(t);
      p.scale[i] = size(t);
      p.alpha[i] = p.visibility[i] * visibility(t);
      // With MakeSystem's single frame the next index is never below images, so the image wraps to
      // 0 each time.
      if (p.age[i] - p.lastImageChange[i] > system.imageInterval) {
        p.lastImageChange[i] = p.age[i];
        p.image[i] = p.image[i] + 1 < images ? p.image[i] + 1 : 0;
      }
    }
    uint8_t* out = p.vertices.data();
    const TParticleFrame& f = system.frames[0];
    // The output moves on by 144 bytes for a skipped particle too, so particle i keeps its place
    // at i * 144. The test below uses <=, so a particle exactly at its life is still drawn though
    // no longer updated.
    for (size_t i = 0; i < n; ++i, out += 144) {
      if (!(p.age[i] <= p.life[i])) continue;
      // The size is the height, and the aspect narrows the width: size 16 with aspect 2 gives a
      // quad 8 wide and 16 high.
      const float w = p.size[i] / f.aspect, h = p.size[i];
      const float left = p.x[i] - f.centerX * w, right = p.x[i] + (1 - f.centerX) * w,
                  top = p.y[i] - f.centerY * h, bottom = p.y[i] + (1 - f.centerY) * h;
      // Colors are multiplied by alpha in 8-bit fixed point. Alpha 1 gives k = 256, which leaves
      // red 255 at 255 but would overflow the alpha byte, hence its limit; alpha 0.5 gives k = 128
      // and red 127.
      const uint32_t k = static_cast<uint32_t>(256 * p.alpha[i]);
      const uint8_t color[4] = {uint8_t((k * p.red[i]) >> 8), uint8_t((k * p.green[i]) >> 8),
                                uint8_t((k * p.blue[i]) >> 8), uint8_t(k > 255 ? 255 : k)};
      const float u1 = f.uMin + f.uSize, v1 = f.vMin + f.vSize;
      const float corners[4][4] = {
          {left, top, f.uMin, f.vMin}, {right, top, u1, f.vMin}, {right, bottom, u1, v1}, {left, bottom, f.uMin, v1}};
      // The corners are written unrotated and unscaled. Each one carries the center, rotation and
      // scale along instead.
      const float tail[4] = {p.x[i], p.y[i], p.rotation[i], p.scale[i]};
      for (int c = 0; c < 4; ++c) {
        std::memcpy(out + c * 36, corners[c], 16);
        std::memcpy(out + c * 36 + 16, color, 4);
        std::memcpy(out + c * 36 + 20, tail, 16);
      }
    }
    benchmark::DoNotOptimize(p.vertices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(HandWrittenLoop);

}  // namespace
