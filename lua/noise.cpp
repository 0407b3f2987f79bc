// The reference permutation of improved noise, its gradient sets and the fade curve.
#include "lua/noise.h"

#include <array>
#include <cstdint>

namespace {

// Hashes integer lattice coordinates through a permutation table, turns each hash into a gradient
// and weighs the gradients by the offsets from the surrounding lattice points. The PerlinNoise
// functions split every coordinate with TAxis and blend the 2, 4, 8 or 16 corners of the cell with
// Fade and Lerp. The SimplexNoise functions instead add up 2 or 3 corners, each fading out with
// distance. The tables are constant, so a result depends on the arguments alone, and a changed
// table entry changes the noise.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Twice in a row, so that an index up to 511 needs no wrap.
constexpr std::array<uint8_t, 512> MakePerm() {
  std::array<uint8_t, 512> perm{};
  // The largest index used is in SimplexNoise2: 255 + 1 + 255 = 511, the last entry.
  for (int i = 0; i < 512; ++i) perm[i] = kPermutation[i & 255];
  return perm;
}
constexpr std::array<uint8_t, 512> kPerm = MakePerm();

// 0 and negative integers go to the cell below.
int FloorForNoise(float v) { return v > 0 ? static_cast<int>(v) : static_cast<int>(v) - 1; }

// The low three bits give a slope of 1 to 8 and the fourth its sign: h = 11 gives -(1 + 3) = -4,
// so x = 0.5 returns -2.
float Grad1(int h, float x) {
  float g = 1.0f + static_cast<float>(h & 7);
  if (h & 8) g = -g;
  return g * x;
}

// Eight gradients, with 1 on one axis and 2 on the other: h = 5 takes u = y and v = x, negates u
// only and returns 2x - y.
float Grad2(int h, float x, float y) {
  h &= 7;
  const float u = h < 4 ? x : y;
  const float v = h < 4 ? y : x;
  return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

// Sixteen hash values share twelve directions, each with two axes of weight 1. Values 12 to 15
// repeat earlier ones: 12 gives y + x, as 0 does.
float Grad3(int h, float x, float y, float z) {
  h &= 15;
  const float u = h < 8 ? x : y;
  const float v = h < 4 ? y : (h == 12 || h == 14) ? x : z;
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// Each group of eight values leaves one axis out, in the order w, z, y, x; the low three bits are
// the signs of the other three.
float Grad4(int h, float x, float y, float z, float w) {
  h &= 31;
  const float u = h < 24 ? x : y;
  const float v = h < 16 ? y : z;
  const float t = h < 8 ? z : w;
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v) + ((h & 4) ? -t : t);
}

// Slope and curvature are 0 at t = 0 and t = 1, so neighbouring cells join without a crease;
// Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// One axis of the classic functions: the two lattice indices (masked) and the two fractions.
struct TAxis {
  int i0, i1;
  float f0, f1;
  explicit TAxis(float v) {
    const int floor = FloorForNoise(v);
    // At v = 0 the floor is -1, so f0 is 1 and f1 is 0: the full weight falls on the upper corner,
    // index 0, and the lattice point keeps its value.
    f0 = v - static_cast<float>(floor);
    f1 = f0 - 1.0f;
    // The mask also wraps negative cells, -1 to 255. The upper index is masked after adding 1, so
    // cell 255 meets cell 0 and the noise repeats every 256.
    i0 = floor & 255;
    i1 = (floor + 1) & 255;
  }
};

// The weight (1 - x * x)^4 reaches 0 at a distance of 1, which the callers' offsets don't exceed,
// so no cut-off is needed here.
float SimplexCorner1(int i, float x) {
  float t = 1.0f - x * x;
  t *= t;
  return t * t * Grad1(kPerm[i & 255], x);
}

float SimplexCorner2(int hash, float x, float y) {
  float t = 0.5f - x * x - y * y;
  // Without this cut the squaring below would make a negative t positive, and far corners would
  // count again.
  if (t < 0.0f) return 0.0f;
  t *= t;
  return t * t * Grad2(hash, x, y);
}

}  // namespace

float SimplexNoise1(float x) {
  const int i0 = FloorForNoise(x);
  const float x0 = x - static_cast<float>(i0);
  const float x1 = x0 - 1.0f;
  // The factor brings the peak to about 1: midway between corners each weight is 0.75^4 = 0.316,
  // and two slopes of 8 pulling the same way give 2.53 * 0.395.
  return 0.395f * (SimplexCorner1(i0, x0) + SimplexCorner1(i0 + 1, x1));
}

float SimplexNoise2(float x, float y) {
  constexpr float kSkew = 0.366025403f;
  constexpr float kUnskew = 0.211324865f;
  // Skewing turns the triangular grid into squares, so that rounding down finds the cell; t takes
  // the cell's origin back to unskewed space.
  const float s = (x + y) * kSkew;
  const int i = FloorForNoise(x + s);
  const int j = FloorForNoise(y + s);
  const float t = static_cast<float>(i + j) * kUnskew;
  const float x0 = x - (static_cast<float>(i) - t);
  const float y0 = y - (static_cast<float>(j) - t);
  // The square splits into two triangles, and the larger offset picks the middle corner. For (0.5,
  // 0.2) the cell is (0, 0) and that corner (1, 0), at offset (-0.289, 0.411).
  const int i1 = x0 > y0 ? 1 : 0;
  const int j1 = 1 - i1;
  const float x1 = x0 - static_cast<float>(i1) + kUnskew;
  const float y1 = y0 - static_cast<float>(j1) + kUnskew;
  // The last corner is one step along both axes, hence twice kUnskew.
  const float x2 = x0 - 1.0f + 0.42264973f;
  const float y2 = y0 - 1.0f + 0.42264973f;
  const int ii = i & 255;
  const int jj = j & 255;
  const float n0 = SimplexCorner2(kPerm[ii + kPerm[jj]], x0, y0);
  const float n1 = SimplexCorner2(kPerm[ii + i1 + kPerm[jj + j1]], x1, y1);
  const float n2 = SimplexCorner2(kPerm[ii + 1 + kPerm[jj + 1]], x2, y2);
  return 45.23f * (n0 + n1 + n2);
}

float PerlinNoise1(float x) {
  const TAxis ax(x);
  return 0.188f * Lerp(Fade(ax.f0), Grad1(kPerm[ax.i0], ax.f0), Grad1(kPerm[ax.i1], ax.f1));
}

float PerlinNoise2(float x, float y) {
  const TAxis ax(x), ay(y);
  const auto g = [&](int ix, int iy, float fx, float fy) { return Grad2(kPerm[ix + kPerm[iy]], fx, fy); };
  const float fy = Fade(ay.f0);
  // a is the blend along y on the lower x side of the cell, b the one on the upper side.
  const float a = Lerp(fy, g(ax.i0, ay.i0, ax.f0, ay.f0), g(ax.i0, ay.i1, ax.f0, ay.f1));
  const float b = Lerp(fy, g(ax.i1, ay.i0, ax.f1, ay.f0), g(ax.i1, ay.i1, ax.f1, ay.f1));
  return 0.507f * Lerp(Fade(ax.f0), a, b);
}

float PerlinNoise3(float x, float y, float z) {
  const TAxis ax(x), ay(y), az(z);
  const auto g = [&](int ix, float fx, int iy, float fy, int iz, float fz) {
    // The hash nests from the last axis inwards; another order would give different noise.
    return Grad3(kPerm[ix + kPerm[iy + kPerm[iz]]], fx, fy, fz);
  };
  const float fz = Fade(az.f0), fy = Fade(ay.f0);
  const auto alongZ = [&](int ix, float fx, int iy, float fyv) {
    return Lerp(fz, g(ix, fx, iy, fyv, az.i0, az.f0), g(ix, fx, iy, fyv, az.i1, az.f1));
  };
  const auto alongY = [&](int ix, float fx) {
    return Lerp(fy, alongZ(ix, fx, ay.i0, ay.f0), alongZ(ix, fx, ay.i1, ay.f1));
  };
  return 0.936f * Lerp(Fade(ax.f0), alongY(ax.i0, ax.f0), alongY(ax.i1, ax.f1));
}

float PerlinNoise4(float x, float y, float z, float w) {
  const TAxis ax(x), ay(y), az(z), aw(w);
  const auto g = [&](int ix, float fx, int iy, float fy, int iz, float fzv, int iw, float fw) {
    return Grad4(kPerm[ix + kPerm[iy + kPerm[iz + kPerm[iw]]]], fx, fy, fzv, fw);
  };
  const float fw = Fade(aw.f0), fz = Fade(az.f0), fy = Fade(ay.f0);
  const auto alongW = [&](int ix, float fx, int iy, float fyv, int iz, float fzv) {
    return Lerp(fw, g(ix, fx, iy, fyv, iz, fzv, aw.i0, aw.f0), g(ix, fx, iy, fyv, iz, fzv, aw.i1, aw.f1));
  };
  const auto alongZ = [&](int ix, float fx, int iy, float fyv) {
    return Lerp(fz, alongW(ix, fx, iy, fyv, az.i0, az.f0), alongW(ix, fx, iy, fyv, az.i1, az.f1));
  };
  const auto alongY = [&](int ix, float fx) {
    return Lerp(fy, alongZ(ix, fx, ay.i0, ay.f0), alongZ(ix, fx, ay.i1, ay.f1));
  };
  return 0.87f * Lerp(Fade(ax.f0), alongY(ax.i0, ax.f0), alongY(ax.i1, ax.f1));
}
