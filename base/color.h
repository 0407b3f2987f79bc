// Colours: four 8-bit channels, and the blend of packed colours.
#pragma once

#include <cstdint>

struct TColorRGBA {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr TColorRGBA() = default;
  /// Keeps the low 8 bits of each value.
  constexpr TColorRGBA(int r, int g, int b, int a)
      : r(static_cast<uint8_t>(r)), g(static_cast<uint8_t>(g)), b(static_cast<uint8_t>(b)),
        a(static_cast<uint8_t>(a)) {}
  bool operator==(const TColorRGBA& other) const = default;
};

/// Per channel a·t + b·(1 − t) over bits 0-7, 8-15 and 16-23; t is clamped to 0..1 and the
/// top byte of the result is 0.
uint32_t LerpColor(uint32_t a, uint32_t b, float t);
