// The natives of int, long, float and Math that code generation doesn't emit inline.
#include "script/builtins/inline_text.h"
#include "script/builtins/value_natives.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

const char* Chars(const void* text) { return static_cast<const TScriptString*>(text)->Data(); }

}  // namespace

// Base 0 as the C library reads it: "0x10" is 16 and "010" is 8.
int32_t IntParse(const void* text) { return static_cast<int32_t>(std::strtol(Chars(text), nullptr, 0)); }
int64_t LongParse(const void* text) { return std::strtoll(Chars(text), nullptr, 0); }
float FloatParse(const void* text) { return static_cast<float>(std::atof(Chars(text))); }

int32_t IntMaxValue() { return std::numeric_limits<int32_t>::max(); }
int32_t IntMinValue() { return std::numeric_limits<int32_t>::min(); }
int64_t LongMaxValue() { return std::numeric_limits<int64_t>::max(); }
int64_t LongMinValue() { return std::numeric_limits<int64_t>::min(); }

int32_t FloatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The most negative int has no positive twin and comes back as it is.
int32_t MathAbsInt(int32_t value) {
  return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}
float MathAbsFloat(float value) { return std::fabs(value); }
int32_t MathMax(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t MathMin(int32_t a, int32_t b) { return a < b ? a : b; }
float MathPi() { return static_cast<float>(M_PI); }

int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
