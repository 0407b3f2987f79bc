// The operator codes' routines: integer, long, float and double arithmetic, compares and the
// pseudo-operations.
#include "script/ast/stackcode/operator_routines.h"

#include "script/ast/bp_type.h"
#include "script/ast/type_checks.h"

#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

using W = uint64_t;

// Only the low 32 bits count, so whatever the upper half holds cannot change the float.
float F(W word) { return std::bit_cast<float>(static_cast<uint32_t>(word)); }
double D(W word) { return std::bit_cast<double>(word); }
// The bits pass through an unsigned 32-bit value, which leaves the upper half zero: 1.0f becomes
// 0x3F800000.
W OfF(float value) { return std::bit_cast<uint32_t>(value); }
W OfD(double value) { return std::bit_cast<W>(value); }
// Drops the upper half, so a zero-extended 0xFFFFFFFF reads back as -1.
int32_t I(W word) { return static_cast<int32_t>(word); }
int64_t L(W word) { return static_cast<int64_t>(word); }
// 32-bit results travel zero-extended, as 4-byte loads leave them.
W OfI(int32_t value) { return static_cast<uint32_t>(value); }
W OfL(int64_t value) { return static_cast<W>(value); }

// Division by zero has no defined result; the script gets 0 rather than a crash.
int32_t DivI(int32_t a, int32_t b) { return b == 0 || (a == INT32_MIN && b == -1) ? 0 : a / b; }
// The lowest int with -1 is caught as well, because the x86 division instruction traps on it. The
// sign follows the dividend: -7 and 3 give -1.
int32_t ModI(int32_t a, int32_t b) { return b == 0 || (a == INT32_MIN && b == -1) ? 0 : a % b; }
// The lowest long divided by -1 has no 64-bit result and gives 0, like a zero divisor.
int64_t DivL(int64_t a, int64_t b) { return b == 0 || (a == INT64_MIN && b == -1) ? 0 : a / b; }
int64_t ModL(int64_t a, int64_t b) { return b == 0 || (a == INT64_MIN && b == -1) ? 0 : a % b; }

// As the x86 conversion instructions do: a value outside the long range gives its lowest.
int64_t Truncated(double value) {
  // The upper bound is exclusive because 2^63 itself does not fit a long. NaN fails both
  // comparisons and so also gives the lowest long.
  return value >= -9223372036854775808.0 && value < 9223372036854775808.0 ? static_cast<int64_t>(value) : INT64_MIN;
}

using Unary = W (*)(W);
using Binary = W (*)(W, W);

// Built once, on the first call. The void pointers drop the number of arguments, so whoever calls
// a routine must know from its code whether it takes one word or two.
const std::unordered_map<uint64_t, void*>& Routines() {
  static const std::unordered_map<uint64_t, void*> routines = [] {
    std::unordered_map<uint64_t, void*> made;
    auto unary = [&](uint64_t code, Unary routine) { made[code] = reinterpret_cast<void*>(routine); };
    auto binary = [&](uint64_t code, Binary routine) { made[code] = reinterpret_cast<void*>(routine); };
    unary(0, [](W a) { return a; });
    unary(3, [](W a) { return OfF(static_cast<float>(L(a))); });
    unary(4, [](W a) { return OfD(static_cast<double>(L(a))); });
    unary(5, [](W a) { return OfI(static_cast<int32_t>(F(a))); });
    unary(6, [](W a) { return OfI(static_cast<int32_t>(D(a))); });
    unary(7, [](W a) { return OfD(F(a)); });
    unary(8, [](W a) { return OfF(static_cast<float>(D(a))); });
    unary(9, [](W a) { return OfL(-L(a)); });
    // Subtracting from unsigned zero wraps instead of overflowing: the lowest int negates to
    // itself.
    unary(10, [](W a) { return OfI(static_cast<int32_t>(0u - static_cast<uint32_t>(a))); });
    unary(11, [](W a) { return OfF(-F(a)); });
    unary(12, [](W a) { return OfD(-D(a)); });
    // Unsigned 64-bit addition gives the same bits as signed addition and may wrap freely, so no
    // cast to long is needed; subtraction and multiplication below rely on this too.
    binary(13, [](W a, W b) { return a + b; });
    // Adds as unsigned so that overflow is defined: 2147483647 + 1 gives -2147483648, and no carry
    // reaches the upper half.
    binary(14, [](W a, W b) { return OfI(static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b))); });
    binary(15, [](W a, W b) { return OfF(F(a) + F(b)); });
    binary(16, [](W a, W b) { return OfD(D(a) + D(b)); });
    binary(17, [](W a, W b) { return a - b; });
    binary(18, [](W a, W b) { return OfI(static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b))); });
    binary(19, [](W a, W b) { return OfF(F(a) - F(b)); });
    binary(20, [](W a, W b) { return OfD(D(a) - D(b)); });
    binary(21, [](W a, W b) { return a * b; });
    binary(22, [](W a, W b) { return OfI(static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b))); });
    binary(23, [](W a, W b) { return OfF(F(a) * F(b)); });
    binary(24, [](W a, W b) { return OfD(D(a) * D(b)); });
    binary(25, [](W a, W b) { return OfL(DivL(L(a), L(b))); });
    binary(26, [](W a, W b) { return OfI(DivI(I(a), I(b))); });
    // Floating division has no zero guard: by IEEE rules 1 / 0 is infinity and 0 / 0 is NaN,
    // without a crash.
    binary(27, [](W a, W b) { return OfF(F(a) / F(b)); });
    binary(28, [](W a, W b) { return OfD(D(a) / D(b)); });
    binary(29, [](W a, W b) { return OfL(ModL(L(a), L(b))); });
    binary(30, [](W a, W b) { return OfI(ModI(I(a), I(b))); });
    binary(31, [](W a, W b) { return a & b; });
    binary(32, [](W a, W b) { return OfI(I(a) & I(b)); });
    binary(33, [](W a, W b) { return a | b; });
    binary(34, [](W a, W b) { return OfI(I(a) | I(b)); });
    binary(35, [](W a, W b) { return a ^ b; });
    binary(36, [](W a, W b) { return OfI(I(a) ^ I(b)); });
    // The mask keeps the count within the word, since C++ leaves larger shifts undefined: a count
    // of 65 shifts by 1. The 32-bit forms mask with 31.
    binary(37, [](W a, W b) { return a << (b & 63); });
    binary(38, [](W a, W b) { return OfI(static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31))); });
    // Shifts as signed so the sign is kept: -8 >> 1 is -4, where the unsigned word would give a
    // huge positive number.
    binary(39, [](W a, W b) { return OfL(L(a) >> (b & 63)); });
    binary(40, [](W a, W b) { return OfI(I(a) >> (b & 31)); });
    // Compares yield exactly 0 or 1, which sJmpIfTrue needs as it tests for 1. This one compares
    // whole words; the 32-bit form below ignores the upper halves.
    binary(68, [](W a, W b) { return W{a == b}; });
    binary(69, [](W a, W b) { return W{I(a) == I(b)}; });
    // Must compare as floats, not bits: 0.0 equals -0.0 although their words differ, and NaN is
    // unequal to itself.
    binary(70, [](W a, W b) { return W{F(a) == F(b)}; });
    binary(71, [](W a, W b) { return W{D(a) == D(b)}; });
    binary(73, [](W a, W b) { return W{a != b}; });
    binary(74, [](W a, W b) { return W{I(a) != I(b)}; });
    binary(75, [](W a, W b) { return W{F(a) != F(b)}; });
    binary(76, [](W a, W b) { return W{D(a) != D(b)}; });
    // Ordering needs the signed view; as plain words -1 would come out above 1.
    binary(78, [](W a, W b) { return W{L(a) < L(b)}; });
    binary(79, [](W a, W b) { return W{I(a) < I(b)}; });
    binary(82, [](W a, W b) { return W{F(a) < F(b)}; });
    binary(83, [](W a, W b) { return W{D(a) < D(b)}; });
    binary(85, [](W a, W b) { return W{L(a) <= L(b)}; });
    binary(86, [](W a, W b) { return W{I(a) <= I(b)}; });
    binary(89, [](W a, W b) { return W{F(a) <= F(b)}; });
    binary(90, [](W a, W b) { return W{D(a) <= D(b)}; });
    binary(92, [](W a, W b) { return W{L(a) > L(b)}; });
    binary(93, [](W a, W b) { return W{I(a) > I(b)}; });
    binary(96, [](W a, W b) { return W{F(a) > F(b)}; });
    binary(97, [](W a, W b) { return W{D(a) > D(b)}; });
    binary(99, [](W a, W b) { return W{L(a) >= L(b)}; });
    binary(100, [](W a, W b) { return W{I(a) >= I(b)}; });
    binary(103, [](W a, W b) { return W{F(a) >= F(b)}; });
    binary(104, [](W a, W b) { return W{D(a) >= D(b)}; });
    unary(1001, [](W a) { return OfI(I(a)); });
    unary(1002, [](W a) { return OfI(~I(a)); });
    // The word is the address of a 32-bit integer, changed in place with wraparound. The result is
    // 0, not the new value, and a null address is passed over.
    unary(1003, [](W a) {
      auto* target = reinterpret_cast<int32_t*>(a);
      if (target) *target = static_cast<int32_t>(static_cast<uint32_t>(*target) + 1u);
      return W{0};
    });
    unary(1004, [](W a) {
      auto* target = reinterpret_cast<int32_t*>(a);
      if (target) *target = static_cast<int32_t>(static_cast<uint32_t>(*target) - 1u);
      return W{0};
    });
    // Looks at the lowest bit alone: 0 gives 1, 1 gives 0, and 2 gives 1.
    unary(1007, [](W a) { return (a & 1) ^ 1; });
    // The remainder keeps the dividend's sign, so -7.5 and 2 give -1.5; a zero divisor gives NaN.
    binary(1010, [](W a, W b) { return OfF(std::fmod(F(a), F(b))); });
    binary(1011, [](W a, W b) { return OfD(std::fmod(D(a), D(b))); });
    unary(1012, [](W a) { return a; });
    return made;
  }();
  return routines;
}

}  // namespace

// An unknown code comes back unchanged, and a caller can tell it from an address by
// kOperatorCodeLimit.
uint64_t OperatorRoutineWord(uint64_t code) {
  const auto found = Routines().find(code);
  return found == Routines().end() ? code : reinterpret_cast<uint64_t>(found->second);
}


// The source is judged by the kind it is held as, the target by its own kind. A pair that matches
// no case leaves the routine null, as int to int does.
uint64_t ConversionRoutineWord(uint8_t from, uint8_t to) {
  const uint8_t held = HeldNumberKind(from);
  if (!held) return 0;
  Unary routine = nullptr;
  // Tests against zero in the held type instead of truncating: 0.5 is true, though as an int it
  // would be 0, and -0.0 is false.
  if (to == kBoolKind && from != kBoolKind) {
    if (held == kFloatKind) routine = [](W a) { return W{F(a) != 0.0f}; };
    else if (held == kDoubleKind) routine = [](W a) { return W{D(a) != 0.0}; };
    else if (held == kIntKind) routine = [](W a) { return W{I(a) != 0}; };
    else routine = [](W a) { return W{a != 0}; };
  } else if (to == kIntKind || to == kBoolKind) {
    // Goes through a long and keeps its low 32 bits: 3000000000.0 gives -1294967296. Beyond the
    // long range the lowest long is cut to 0.
    if (held == kFloatKind) routine = [](W a) { return OfI(static_cast<int32_t>(Truncated(F(a)))); };
    else if (held == kDoubleKind) routine = [](W a) { return OfI(static_cast<int32_t>(Truncated(D(a)))); };
    else if (held == kLongKind) routine = [](W a) { return OfI(I(a)); };
  } else if (to == kLongKind) {
    // An int must be sign-extended here, because its word travels zero-extended: 0xFFFFFFFF
    // becomes a long -1.
    if (held == kFloatKind) routine = [](W a) { return OfL(Truncated(F(a))); };
    else if (held == kDoubleKind) routine = [](W a) { return OfL(Truncated(D(a))); };
    else if (held == kIntKind) routine = [](W a) { return OfL(I(a)); };
  } else if (to == kFloatKind) {
    // A float has 24 significant bits, so larger integers round: 16777217 becomes 16777216.
    if (held == kDoubleKind) routine = [](W a) { return OfF(static_cast<float>(D(a))); };
    else if (held == kIntKind) routine = [](W a) { return OfF(static_cast<float>(I(a))); };
    else if (held == kLongKind) routine = [](W a) { return OfF(static_cast<float>(L(a))); };
  } else if (to == kDoubleKind) {
    // Floats and ints convert exactly; longs beyond 2^53 may round.
    if (held == kFloatKind) routine = [](W a) { return OfD(F(a)); };
    else if (held == kIntKind) routine = [](W a) { return OfD(I(a)); };
    else if (held == kLongKind) routine = [](W a) { return OfD(static_cast<double>(L(a))); };
  }
  return reinterpret_cast<uint64_t>(routine);
}
