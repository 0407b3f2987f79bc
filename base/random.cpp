// The engine's linear congruential random numbers.
#include "base/random.h"

#include <cstdint>

namespace {
uint32_t gRandomSeed = 0x12345678;
}

time_t SeedRandom() {
  const time_t now = time(nullptr);
  gRandomSeed = static_cast<uint32_t>(now);
  return now;
}

void SetRandomSeed(unsigned seed) { gRandomSeed = seed; }

int Random() {
  gRandomSeed = gRandomSeed * 214013u + 2531011u;
  return static_cast<int>((gRandomSeed >> 10) & 0xFFFF);
}

int RandomBelow(int n) {
  // 64 signed bits give the same floor for every n, negative ones included.
  return static_cast<int>((static_cast<int64_t>(Random()) * n) >> 16);
}
