// The emitter clock, the birth values every shape shares and the motion step.
#include "assets/particles/emitter.h"

#include "assets/particles/particle.h"
#include "assets/particles/particle_random.h"
#include "base/fastatan.h"

#include <cmath>

namespace {

float Draw(const std::pair<TValueCurve, TValueCurve>& pair, float x) {
  return TValueCurve::MixMinMax(pair.first, pair.second, x, GetParticleRandom().Uniform());
}

}  // namespace

float ParticleAtan2(float y, float x) {
  constexpr float kHalfPi = 1.57079633f;
  if (x == 0) return y > 0 ? kHalfPi : (y < 0 ? -kHalfPi : 0.0f);
  return FastAtan2(y, x);
}

void Emitter::Advance(float dt) {
  time += dt;
  if (time > duration) {
    if (loops == 0) {
      time = 0;
    } else if (loopCount < loops) {
      ++loopCount;
      time = loopCount < loops ? 0 : duration;
    } else {
      time = duration;
    }
  }
  progress = time / duration;
}

void Emitter::InitParticle(TParticle& particle) {
  particle.age = 0;
  particle.lastImageChange = 0;
  particle.motionTimer = 0;
  // The order of the draws is part of what makes a run repeatable.
  particle.life = Draw(life, progress);
  particle.visibility = Draw(visibility, progress);
  particle.size = Draw(size, progress);
  particle.angularVelocity = Draw(angularVelocity, progress);
  particle.weight = Draw(weight, progress);
  particle.rotation = Draw(rotation, progress);
  particle.scale = sizeOverLife.Evaluate(0);
  particle.spin = Draw(spin, progress);
  particle.motionRandomness = Draw(motionRandomness, progress);
}

void Emitter::SpawnParticle(TParticle& particle) {
  InitParticle(particle);
  PlaceParticle(particle);
  particle.direction = Draw(emissionDirection, progress);
  particle.velocity = Draw(velocity, progress);
}

void Emitter::StepParticle(TParticle& p, float dt, float frames) {
  const float startX = p.x, startY = p.y;
  p.age += dt;
  const float t = p.age / p.life;
  if (p.angularVelocity != 0) p.direction += p.angularVelocity * frames * angularVelocityOverLife.Evaluate(t);
  if (p.motionRandomness > 0) {
    p.motionTimer += dt;
    if (p.motionTimer >= 0.01666666f) {
      p.motionTimer = 0;
      const float extent = p.motionRandomness * motionRandomnessOverLife.Evaluate(t);
      p.direction -= extent * (1 - 2 * GetParticleRandom().Uniform());
    }
  }
  const float speed = p.velocity * velocityOverLife.Evaluate(t) * frames;
  p.x += std::cos(p.direction) * speed;
  p.y += std::sin(p.direction) * speed;
  if (p.weight != 0) p.y += p.weight * frames * weightOverLife.Evaluate(t);
  if (p.spin != 0) p.rotation += p.spin * frames * spinOverLife.Evaluate(t);
  if (directionToRotation) p.rotation = directionToRotationOffset - ParticleAtan2(p.y - startY, p.x - startX);
  p.scale = sizeOverLife.Evaluate(t);
  p.alpha = p.visibility * visibilityOverLife.Evaluate(t);
  if (!colorOverLife.colors.empty()) {
    const uint32_t color = colorOverLife.Evaluate(t);
    p.red = static_cast<uint8_t>(color);
    p.green = static_cast<uint8_t>(color >> 8);
    p.blue = static_cast<uint8_t>(color >> 16);
  }
}
