// The natives of Color {R, G, B, A} (floats, 0 to 1) and its member list.
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds, blends, converts and packs colours held as four floats, and lists these operations for
// scripts. The functions that yield a colour write it through their first parameter, which the
// tables leave out of the parameter lists; Packed returns a plain int instead. The tables rely on
// this struct's layout: the 16 bytes that Assign and Clone copy, and the field offsets 0, 4, 8 and
// 12.
struct Colour {
  float r, g, b, a;
};

constexpr float kByteScale = 1.0f / 255;

void InitZero(Colour* result) { *result = {}; }
// The packed form: red in the low byte, then green, blue and alpha.
void InitPacked(Colour* result, int32_t packed) {
  // Unsigned, so that shifting down an alpha of 128 or more brings in no sign bits.
  const uint32_t bits = static_cast<uint32_t>(packed);
  *result = {static_cast<float>(bits & 0xFF) * kByteScale, static_cast<float>((bits >> 8) & 0xFF) * kByteScale,
             static_cast<float>((bits >> 16) & 0xFF) * kByteScale, static_cast<float>(bits >> 24) * kByteScale};
}
void InitChannels(Colour* result, float r, float g, float b, float a) { *result = {r, g, b, a}; }

void Interpolate(Colour* result, const Colour* a, const Colour* b, float f) {
  // An f of 0 or less gives a, and 1 or more gives b; nothing is extrapolated.
  f = std::clamp(f, 0.0f, 1.0f);
  const float keep = 1 - f;
  *result = {a->r * keep + b->r * f, a->g * keep + b->g * f, a->b * keep + b->b * f, a->a * keep + b->a * f};
}

float Fract(float x) { return x - std::floor(x); }

void FromHSV(Colour* result, float h, float s, float v, float a) {
  // Each channel is the same curve over the hue, shifted by k. For h 0, s 1, v 1 the clamped term
  // is 1 for red and 0 for green and blue, which gives pure red. Fract lets the hue wrap, so 1.25
  // equals 0.25.
  auto channel = [&](float k) {
    const float p = std::fabs(Fract(h + k) * 6 - 3);
    return v * (1 - s + s * std::clamp(p - 1, 0.0f, 1.0f));
  };
  *result = {channel(1), channel(2.0f / 3), channel(1.0f / 3), a};
}

void ToHSV(Colour* result, const Colour* c) {
  // Keeps both divisions defined: a grey has d 0 and gets hue and saturation 0, and black also has
  // q.x 0.
  constexpr float e = 1e-10f;
  struct Four {
    float x, y, z, w;
  };
  const Four p = c->g >= c->b ? Four{c->g, c->b, 0, -1.0f / 3} : Four{c->b, c->g, -1, 2.0f / 3};
  // After the two choices q.x is the largest channel and q.z the hue offset that belongs to it.
  // Pure green gives q {1, 0, -1/3, 0} and d 1, hence hue 1/3.
  const Four q = c->r >= p.x ? Four{c->r, p.y, p.z, p.x} : Four{p.x, p.y, p.w, c->r};
  const float d = q.x - std::min(q.w, q.y);
  *result = {std::fabs(q.z + (q.w - q.y) / (6 * d + e)), d / (q.x + e), q.x, c->a};
}

void White(Colour* result) { *result = {1, 1, 1, 1}; }
void Black(Colour* result) { *result = {0, 0, 0, 1}; }

// Each channel times 255, truncated toward zero; outside 0 to 1 it stays within its byte.
uint32_t Byte(float channel) { return static_cast<uint32_t>(std::clamp(TruncateToInt(channel * 255), 0, 255)); }
// Opaque red becomes 0xFF0000FF, so a colour with alpha byte 128 or more reads as a negative int
// in scripts.
int32_t Packed(const Colour* c) {
  return static_cast<int32_t>(Byte(c->r) | Byte(c->g) << 8 | Byte(c->b) << 16 | Byte(c->a) << 24);
}

}  // namespace

const NativeMethodRecord kColorMethods[] = {
    {"Init", 1, Address(&InitZero), kTcColor, {}, 0, 1},
    {"Init", 1, Address(&InitPacked), kTcColor, {{"color", kTcInt}}, 0, 1},
    {"Init", 1, Address(&InitChannels), kTcColor, {{"r", kTcFloat}, {"g", kTcFloat}, {"b", kTcFloat}, {"a", kTcFloat}}, 0, 1},
    {"Assign", 0, Address(&CopyValueBytes<16>), kTcVoid, {{"a", kTcRefColor}, {"b", kTcColor}}, 0, 1},
    {"Clone", 0, Address(&CopyValueBytes<16>), kTcColor, {{"a", kTcColor}}, 0, 1},
    {"Interpolate", 1, Address(&Interpolate), kTcColor, {{"a", kTcColor}, {"b", kTcColor}, {"f", kTcFloat}}, 0, 1},
    {"FromHSV", 1, Address(&FromHSV), kTcColor, {{"h", kTcFloat}, {"s", kTcFloat}, {"v", kTcFloat}, {"a", kTcFloat}}, 0, 1},
    {"ToHSV", 0, Address(&ToHSV), kTcColor, {{"r", kTcColor}}, 0, 1},
    {}};
const NativePropertyRecord kColorProperties[] = {
    {"White", 1, 0, Address(&White), 0, kTcColor},
    {"Black", 1, 0, Address(&Black), 0, kTcColor},
    {"Int", 0, 0, Address(&Packed), 0, kTcInt},
    {}};
const NativeFieldRecord kColorFields[] = {
    {"R", kTcFloat, 0},
    {"G", kTcFloat, 4},
    {"B", kTcFloat, 8},
    {"A", kTcFloat, 12},
    {}};
