// Updating a particle system: the emitter clock, births into free, expired or new slots, and
// the motion of the living particles.
#include "assets/particles/particles.h"

#include "assets/particles/emitter_step.h"
#include "assets/particles/particle_random.h"
#include "base/clock.h"
#include "graphics/graphicssubsystem.h"

#include <algorithm>
#include <cmath>

// Advances a system by the time since its last update and keeps its slots supplied with particles.
// Update passes the clock to UpdateAt, which moves the living, reuses dead slots for births and
// leaves the remaining births to AppendParticles; RunWarmup drives the same path ahead of time.
// liveCount must equal the number of slots not marked free, so filling or freeing a slot has to
// adjust it.
TParticles::TParticles() : lastTick(GetTicks32()) {}

TParticles::~TParticles() = default;

void TParticles::SetTexture(std::unique_ptr<TTexture> texture) { texture_ = std::move(texture); }

void TParticles::Update() { UpdateAt(GetTicks32()); }

void TParticles::RunWarmup() {
  for (int32_t i = 0; i < warmup; ++i) {
    const uint32_t now = GetTicks32();
    // Makes each pass count as 16 ms however little real time has gone by. Should the subtraction
    // wrap below 0, the one in UpdateAt wraps back.
    lastTick = now - 16;
    UpdateAt(now);
  }
}

// Turns one draw into a fully saturated colour: s runs from 0 to 6 round the colour circle, k is
// the sixth it falls in and f the way through it. A draw of 0.25 gives s of about 1.5, so k = 1, f
// = 0.5 and the colour (127, 255, 0).
void SetRandomHue(TParticle& particle) {
  const float h = GetParticleRandom().Uniform() * 255;
  const float s = h * 1.4117647f == 360 ? 0 : h * 0.023529414f;
  const int k = static_cast<int>(std::floor(s));
  const float f = s - static_cast<float>(k);
  float r = 1, g = 0, b = 0;
  switch (k) {
    case 0: g = f; break;
    case 1: r = 1 - f; g = 1; break;
    case 2: r = 0; g = 1; b = f; break;
    case 3: r = 0; g = 1 - f; b = 1; break;
    case 4: r = f; b = 1; break;
    case 5: b = 1 - f; break;
    default: break;  // a draw of exactly 1 rounds to the full circle: red
  }
  particle.red = static_cast<uint8_t>(r * 255);
  particle.green = static_cast<uint8_t>(g * 255);
  particle.blue = static_cast<uint8_t>(b * 255);
}

void TParticles::NextImage(TParticle& particle) const {
  if (randomImage || !(particle.age - particle.lastImageChange > imageInterval)) return;
  particle.lastImageChange = particle.age;
  // The next image, round the frames; without frames the first.
  particle.imageIndex = particle.imageIndex + 1 < frames.size() ? particle.imageIndex + 1 : 0;
}

void TParticles::UpdateAt(uint32_t now) {
  // A system without an emitter has nothing to move or give birth to.
  if (!emitter) {
    lastTick = now;
    return;
  }
  // Unsigned subtraction stays right when the tick count wraps. The cap turns a long pause into a
  // single step of 0.05 s rather than a leap and a burst of births.
  const float dt = std::min(static_cast<float>(now - lastTick) * 0.001f, 0.05f);
  emitter->Advance(dt);
  lastTick = now;
  const float frameCount = dt * 60.000023f;
  float due = emitter->numberOfEmitted.Evaluate(emitter->progress) * frameCount + emitter->spawnCarry;
  // clamp would let a NaN through to the integer cast, and spawnCarry would hand it on to every
  // later update.
  if (!std::isfinite(due)) due = 0;
  due = std::clamp(due, -static_cast<float>(kMaxParticles), static_cast<float>(kMaxParticles));
  const int32_t births = static_cast<int32_t>(due);
  // Keeps the fraction for the next update: at 0.4 births a step, the third step reaches 1.2,
  // gives one birth and carries 0.2.
  emitter->spawnCarry = due - static_cast<float>(births);
  const int32_t most = std::min(maximum, kMaxParticles);
  int32_t spawned = 0;
  for (TParticle& particle : particles) {
    if (particle.IsLiving()) {
      emitter->StepParticle(particle, dt, frameCount);
      NextImage(particle);
    } else if (spawned < births && liveCount < most) {
      // A reborn slot keeps the colour and image of the particle that held it.
      if (particle.IsFree()) ++liveCount;
      emitter->SpawnParticle(particle);
      particle.x += 0.5f;
      particle.y += 0.5f;
      ++spawned;
    } else if (!particle.IsFree()) {
      // An expired slot counts in liveCount until it is freed here, which is why a rebirth raises
      // the count only for a free slot.
      particle.age = TParticle::kFreeSlot;
      --liveCount;
    }
  }
  // Runs after the walk, so particles added here take their first step in the next update.
  AppendParticles(births, spawned);
}

// spawned continues from the slots already reused. Those count towards creationRate here, though
// that limit does not hold back the reuse itself.
void TParticles::AppendParticles(int32_t births, int32_t& spawned) {
  const int32_t most = std::min(maximum, kMaxParticles);
  while (spawned < births && spawned < creationRate && liveCount < most &&
         particles.size() < static_cast<size_t>(kMaxParticles)) {
    TParticle& particle = particles.emplace_back();
    SetRandomHue(particle);
    emitter->SpawnParticle(particle);
    particle.x += 0.5f;
    particle.y += 0.5f;
    if (randomImage) {
      // Taking off 0.001 keeps a draw of exactly 1 inside the range: three frames give at most
      // 2.999, so index 2. Without frames the pick is not positive and the index is 0.
      const float pick = (static_cast<float>(frames.size()) - 0.001f) * GetParticleRandom().Uniform();
      particle.imageIndex = pick > 0 ? static_cast<uint64_t>(pick) : 0;
    }
    ++liveCount;
    ++spawned;
  }
}
