// Simplex noise in one and two dimensions and gradient (Perlin) noise in one to four, in
// single precision; pure functions, the same on every platform.
#pragma once

/// About -1 .. 1; 0 at every lattice point.
float SimplexNoise1(float x);
float SimplexNoise2(float x, float y);
/// About -1 .. 1; 0 at lattice points of positive coordinates, period 256 on every axis.
float PerlinNoise1(float x);
float PerlinNoise2(float x, float y);
float PerlinNoise3(float x, float y, float z);
float PerlinNoise4(float x, float y, float z, float w);
