// Seeding the particles' generator.
#include "assets/particles/particle_random.h"

// Turns a seed into generator state by multiplying and mixing shifted bits, and hands out the one
// generator that callers share. The last factor is odd, so a nonzero hash cannot become 0 modulo
// 2^64.
void ParticleRandom::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t h = seed * 0x1FFFFFULL - 1;
  h ^= h >> 24;
  h *= 265;
  h ^= h >> 14;
  h *= 21;
  h ^= h >> 28;
  // xorshift must never hold 0.
  state_ = h == 0 ? 0x77CFA1EEF01BCA90ULL : h * 0x80000001ULL;
}

ParticleRandom& GetParticleRandom() {
  static ParticleRandom random;
  return random;
}

float RandomFloat(float scale) {
  return static_cast<float>(scale * (static_cast<double>(GetParticleRandom().Next()) * 0x1p-64));
}
