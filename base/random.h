// The engine's linear congruential random numbers: one global state, main thread only.
#pragma once

#include <ctime>

/// Seeds from the calendar time (its low 32 bits) and returns that time.
time_t SeedRandom();
/// Sets the state directly, for repeatable sequences.
void SetRandomSeed(unsigned seed);
/// The next number, 0 to 65535.
int Random();
/// floor(Random() × n / 65536): 0 to n − 1 for n > 0, 0 for n = 0, n to 0 for n < 0.
int RandomBelow(int n);
