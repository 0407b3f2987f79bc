// The emitter clock, the birth values every shape shares and the motion step.
#include "assets/particles/emitter.h"

#include "assets/particles/particle.h"
#include "assets/particles/particle_random.h"
#include "base/fastatan.h"

#include <cmath>

namespace {

// Runs an emitter's clock and gives newborn particles their starting values. Advance turns elapsed
// time into progress, at which the minimum and maximum curves are sampled and mixed by a random
// number. SpawnParticle sets the shared values, lets the shape place the particle, then draws
// direction and speed.
float Draw(const std::pair<TValueCurve, TValueCurve>& pair, float x) {
  return MixCurves(pair.first, pair.second, x, GetParticleRandom().Uniform());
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
      // With loops = 2, the first end gives loopCount 1 and restarts at 0; the second gives 2 and
      // holds the clock at duration. Time past the end is dropped.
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
  // Shapes may draw random numbers too, so moving this call changes later draws.
  PlaceParticle(particle);
  particle.direction = Draw(emissionDirection, progress);
  particle.velocity = Draw(velocity, progress);
}
