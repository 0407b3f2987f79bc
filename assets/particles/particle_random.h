// The particles' random numbers: one xorshift64* generator for the whole process, never seeded
// again, so that every run draws the same sequence.
#pragma once

#include <cstdint>

class ParticleRandom {
public:
  constexpr ParticleRandom() = default;
  /// The state becomes the seeding hash of the seed.
  void Seed(uint64_t seed);
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  /// One draw scaled into [0, 1] (the conversion to float can round up to exactly 1).
  float Uniform() { return static_cast<float>(static_cast<double>(Next()) * 0x1p-64); }

  uint64_t GetSeed() const { return seed_; }
  uint64_t GetState() const { return state_; }
  void SetState(uint64_t state) { state_ = state; }

private:
  uint64_t seed_ = 0xCBBF7A440139408DULL;
  uint64_t state_ = 0xCD445185C9CE1404ULL;
};

/// The process-wide generator that particles draw from, in the order they ask.
ParticleRandom& GetParticleRandom();
/// scale × a uniform draw of the process-wide generator, computed in double.
float RandomFloat(float scale);
