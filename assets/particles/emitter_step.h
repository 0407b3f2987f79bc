// The motion step of a living particle, inline where the system walks its slots.
#pragma once

#include "assets/particles/emitter.h"
#include "assets/particles/particle.h"
#include "assets/particles/particle_random.h"

#include <cmath>

// Ages a particle by dt seconds, then derives its motion, size, opacity and colour from curves
// read at t, the share of its life that has passed. Turning and jitter come before the move, so
// they already steer this step.
inline void Emitter::StepParticle(TParticle& p, float dt, float frames) {
  const float startX = p.x, startY = p.y;
  p.age += dt;
  const float t = p.age / p.life;
  if (p.angularVelocity != 0) p.direction += p.angularVelocity * frames * angularVelocityOverLife.Evaluate(t);
  if (p.motionRandomness > 0) {
    p.motionTimer += dt;
    if (p.motionTimer >= 0.01666666f) {
      p.motionTimer = 0;
      const float extent = p.motionRandomness * motionRandomnessOverLife.Evaluate(t);
      // A uniform draw u becomes 1 - 2u, so the turn lies between -extent and +extent; u = 0.25
      // gives half of extent.
      p.direction -= extent * (1 - 2 * GetParticleRandom().Uniform());
    }
  }
  const float speed = p.velocity * velocityOverLife.Evaluate(t) * frames;
  p.x += std::cos(p.direction) * speed;
  p.y += std::sin(p.direction) * speed;
  if (p.weight != 0) p.y += p.weight * frames * weightOverLife.Evaluate(t);
  if (p.spin != 0) p.rotation += p.spin * frames * spinOverLife.Evaluate(t);
  // Measured from the position before this step, so the pull of weight counts too; the result
  // replaces what spin has just added.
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
