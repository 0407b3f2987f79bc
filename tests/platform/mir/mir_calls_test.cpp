// Calls across the native boundary both ways, unwinding through interpreted frames, and the
// frame stack that script stack traces read.
#include <bit>
#include <cmath>
#include <stdexcept>

#include "base/script_guard.h"
#include "tests/platform/mir/mir_fixture.h"

namespace {

// Mixes a float, an integer and a double in one signature, and the result is computed from all
// three.
double Mix(float a, int32_t b, double c) { return double(a) * b - c / 3.0 + std::sqrt(double(a) * a); }

// A native that calls back into module code: the interpreter runs nested in itself.
int64_t Apply(int64_t (*callback)(int64_t), int64_t value) { return callback(value) + callback(value + 1); }

// Narrow integers both ways: each argument arrives cut to its type, the result extended.
int32_t Narrow(int8_t a, uint16_t b, int32_t c, const int64_t* d, int64_t e, uint8_t f) {
  // Shifting e right by 40 leaves only its high bits, so an argument cut to 32 bits on the way
  // would change the sum.
  return a * 100000 + b + c + int32_t(*d) + int32_t(e >> 40) + f;
}
uint8_t LowByte(int64_t v) { return uint8_t(v); }
int64_t Tripled(int64_t v) { return 3 * v; }
// Negating -0x8000 gives 0x8000 as an int, which the cast wraps back to -0x8000.
int16_t Negated(int16_t v) { return int16_t(-v); }

void ThrowLogic(int32_t code) { throw std::logic_error("native " + std::to_string(code)); }

// The natives get no context argument, so a test that uses RaiseScript must store its context here
// first.
MIR_context_t gCtx = nullptr;
std::vector<std::string> gFramesSeen;

// The frames are noted before the throw because unwinding empties the stack. Index 0 is the
// outermost frame.
void RaiseScript() {
  for (size_t n = 0; n < MIR_frame_count(gCtx); ++n) {
    MIR_frame_t frame = MIR_frame(gCtx, n);
    gFramesSeen.push_back(std::string(MIR_item_name(frame.func)) + "@" + std::to_string(frame.insn));
  }
  throw TScriptError();
}

// Has the signature of a run error handler, drops the message and ends the run by throwing instead
// of returning.
void ThrowScriptError(const char*) { throw TScriptError(); }

int gStepChecks = 0;
// Lets the code run for three checks, then stops it as a time limit would.
void StopAtTheThirdCheck() {
  // Only the count of exactly three throws. A test must reset the counter first, and a very
  // negative start makes the checks pass.
  if (++gStepChecks == 3) throw TScriptError();
}

// Each call goes one level deeper until n reaches 0, and the innermost one calls raise. deep(n)
// therefore has n + 1 frames on the stack when the native runs.
constexpr const char* kDeep = R"(
module M0
import raise
proto p_v()
proto p_i(i32)
func deep(i32 n)
  bgts more, n, 0
  call p_v, raise
  ret
more:
  subs n, n, 1
  call p_i, deep, n
  ret
endfunc
endmodule
)";

}  // namespace

TEST_P(MirTest, NativeCallsBothWaysKeepFloatsBitForBit) {
  Natives()["mix"] = reinterpret_cast<void*>(&Mix);
  Natives()["apply"] = reinterpret_cast<void*>(&Apply);
  Link(R"(
module M0
import mix
import apply
proto p_mix(f, i32, d): d
proto p_apply(p, i64): i64
func square(i64 v): i64
  mul v, v, v
  ret v
endfunc
func outer(i64 v): i64
  local i64 r
  call p_apply, apply, r, square, v
  add r, r, 1
  ret r
endfunc
func callmix(f a, i32 b, d c): d
  local d r
  call p_mix, mix, r, a, b, c
  ret r
endfunc
func pick(p q, i32 n, f x): f
  local f r
  fmul r, f:[q + 0 + n*4], x
  fadd r, r, 0.1f
  ret r
endfunc
endmodule
)");
  auto* callmix = Code<double(float, int32_t, double)>("callmix");
  auto* pick = Code<float(const float*, int32_t, float)>("pick");
  auto* outer = Code<int64_t(int64_t)>("outer");
  ASSERT_TRUE(callmix && pick && outer) << AllMessages();
  // The native calls square back with 3 and 4, giving 9 + 16, and outer adds 1.
  EXPECT_EQ(outer(3), 9 + 16 + 1);
  // The nested runs must have removed their own frames as well.
  EXPECT_EQ(MIR_frame_count(ctx_), 0u);
  const float table[] = {1.5f, -0.0f, 3.0e-38f, 7.25f};
  // Covers negative zero, a product that overflows to infinity, the largest int32 and the smallest
  // subnormals.
  const struct { float a; int32_t b; double c; } cases[] = {
      {1.1f, 3, 2.2}, {-0.0f, -7, 1e300}, {3.4e38f, 2147483647, -0.0}, {1e-45f, -1, 5e-324}};
  for (const auto& c : cases) {
    // Bits are compared because == treats -0.0 and 0.0 as equal and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(callmix(c.a, c.b, c.c)), std::bit_cast<uint64_t>(Mix(c.a, c.b, c.c)));
    for (int32_t n = 0; n < 4; ++n)
      EXPECT_EQ(std::bit_cast<uint32_t>(pick(table, n, c.a)), std::bit_cast<uint32_t>(table[n] * c.a + 0.1f));
  }
}

TEST_P(MirTest, NativeCallsCutArgumentsToTheirTypesAndExtendResults) {
  Natives()["narrow"] = reinterpret_cast<void*>(&Narrow);
  Natives()["lowbyte"] = reinterpret_cast<void*>(&LowByte);
  Natives()["negated"] = reinterpret_cast<void*>(&Negated);
  Link(R"(
module M0
import narrow
import lowbyte
import negated
proto p_n(i8, u16, i32, p, i64, u8): i32
proto p_l(i64): u8
proto p_g(i16): i16
func callnarrow(i64 a, i64 b, i64 c, p d, i64 e, i64 f): i64
  local i64 r
  call p_n, narrow, r, a, b, c, d, e, f
  ret r
endfunc
func calllow(i64 v): i64
  local i64 r
  call p_l, lowbyte, r, v
  ret r
endfunc
func callneg(i64 v): i64
  local i64 r
  call p_g, negated, r, v
  ret r
endfunc
func tobyte(i64 v): u8
  ret v
endfunc
func toshort(i64 v): i16
  ret v
endfunc
endmodule
)");
  auto* callnarrow = Code<int64_t(int64_t, int64_t, int64_t, const int64_t*, int64_t, int64_t)>("callnarrow");
  auto* calllow = Code<int64_t(int64_t)>("calllow");
  auto* callneg = Code<int64_t(int64_t)>("callneg");
  ASSERT_TRUE(callnarrow && calllow && callneg) << AllMessages();
  const int64_t held = -5;
  // The fourth column is a filler, since the call passes the address of held there. In the first
  // row the arguments are cut to -1, 0x2345, -1, the pointer, 1 << 41 and 0xfe, so Narrow gives
  // -100000 + 9029 - 1 - 5 + 2 + 254 = -90721.
  const int64_t wide[][6] = {{0x1ff, 0x12345, -0x100000001, 0, int64_t(1) << 41, 0x1fe},
                             {-1, -1, 0x7fffffff, 0, -(int64_t(1) << 40), -1}};
  for (const auto& w : wide)
    EXPECT_EQ(callnarrow(w[0], w[1], w[2], &held, w[4], w[5]),
              Narrow(int8_t(w[0]), uint16_t(w[1]), int32_t(w[2]), &held, w[4], uint8_t(w[5])));
  // The u8 result is extended with zeros, so 0xff comes back as 255 and not as -1.
  EXPECT_EQ(calllow(0x12345678ff), 0xff);
  // Cutting 0x10007 to 16 bits leaves 7.
  EXPECT_EQ(callneg(0x10007), -7);
  EXPECT_EQ(callneg(-0x8000), -0x8000);
  // Natives may read a result narrower than int as an int: it arrives extended.
  auto* tobyte = Code<int32_t(int64_t)>("tobyte");
  auto* toshort = Code<int32_t(int64_t)>("toshort");
  ASSERT_TRUE(tobyte && toshort) << AllMessages();
  EXPECT_EQ(tobyte(0x1234ff), 0xff);
  // The low 16 bits are 0x8000, which sign extension turns into -32768.
  EXPECT_EQ(toshort(0x1238000), -0x8000);
}

// The site remembers the callee it found last: a change of address must find the new one.
TEST_P(MirTest, OneIndirectCallSiteCallsEachAddressItIsGiven) {
  Link(R"(
module M0
proto p_u(i64): i64
func twice(i64 v): i64
  add v, v, v
  ret v
endfunc
func square(i64 v): i64
  mul v, v, v
  ret v
endfunc
func via(p f, i64 v): i64
  local i64 r
  call p_u, f, r, v
  ret r
endfunc
endmodule
)");
  using TUnary = int64_t (*)(int64_t);
  auto* twice = Code<int64_t(int64_t)>("twice");
  auto* square = Code<int64_t(int64_t)>("square");
  auto* via = Code<int64_t(TUnary, int64_t)>("via");
  ASSERT_TRUE(twice && square && via) << AllMessages();
  // The order covers a repeated callee, a change between two module functions, changes between
  // module and native code, and returns to earlier addresses. With 7 as the argument, twice gives
  // 14, square 49 and Tripled 21, so a stale callee shows as a wrong number.
  const struct { TUnary f; int64_t expected; } calls[] = {
      {twice, 14},    {twice, 14}, {square, 49},   {&Tripled, 21},
      {&Tripled, 21}, {twice, 14}, {&Tripled, 21}, {square, 49}};
  for (const auto& call : calls) EXPECT_EQ(via(call.f, 7), call.expected);
}

TEST_P(MirTest, NativeExceptionsAndScriptErrorsReachTheCallerAndEmptyTheFrames) {
  // Must be set before deep runs, because RaiseScript reads the frames through it.
  gCtx = ctx_;
  gFramesSeen.clear();
  Natives()["raise"] = reinterpret_cast<void*>(&RaiseScript);
  Natives()["thrower"] = reinterpret_cast<void*>(&ThrowLogic);
  Link(std::string(kDeep) + R"(
module M1
import thrower
proto p_t(i32)
func boom(i32 n)
  call p_t, thrower, n
  ret
endfunc
endmodule
)");
  auto* deep = Code<void(int32_t)>("deep");
  auto* boom = Code<void(int32_t)>("boom");
  ASSERT_TRUE(deep && boom) << AllMessages();
  EXPECT_THROW(deep(10), TScriptError);
  EXPECT_EQ(MIR_frame_count(ctx_), 0u);
  // Eleven interpreted frames, outermost first, each at its call.
  ASSERT_EQ(gFramesSeen.size(), 11u);
  // Labels count as instructions. In deep, bgts is 0, the call of raise 1, ret 2, the label more
  // 3, subs 4 and the recursive call 5. The outer frames wait at 5 and the innermost at 1.
  EXPECT_EQ(gFramesSeen.front(), "deep@5");
  EXPECT_EQ(gFramesSeen.back(), "deep@1");
  try {
    boom(42);
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "native 42");
  }
  // A standard exception has to unwind the frames just as a script error does.
  EXPECT_EQ(MIR_frame_count(ctx_), 0u);
  // The interpreter is whole again afterwards.
  gFramesSeen.clear();
  EXPECT_THROW(deep(2), TScriptError);
  // The frames are those for n = 2, 1 and 0.
  EXPECT_EQ(gFramesSeen.size(), 3u);
}

TEST_P(MirTest, RunErrorsGoThroughTheInstalledHandler) {
  Link(R"(
module M0
proto p_i(i32): i32
func quot(i32 a, i32 b): i32
  local i64 r
  divs r, a, b
  ret r
endfunc
func forever(i32 n): i32
  local i64 r
  call p_i, forever, r, n
  ret r
endfunc
func huge(i64 n): i64
  local i64 p
  alloca p, n
  ret p
endfunc
func nowhere(i64 f): i64
  local i64 r
  call p_i, f, r, 1
  ret r
endfunc
func pastend(i32 n): i32
  bt yes, n
  ret 0
yes:
endfunc
endmodule
)");
  auto* quot = Code<int32_t(int32_t, int32_t)>("quot");
  auto* forever = Code<int32_t(int32_t)>("forever");
  auto* huge = Code<int64_t(int64_t)>("huge");
  auto* nowhere = Code<int64_t(int64_t)>("nowhere");
  auto* pastend = Code<int32_t(int32_t)>("pastend");
  ASSERT_TRUE(quot && forever && huge && nowhere && pastend) << AllMessages();
  // The true quotient, 2147483648, does not fit an i32. The expected result is the wrapped value,
  // not a run error or the processor trap that some machines raise.
  EXPECT_EQ(quot(INT32_MIN, -1), INT32_MIN);
  // This has to come before the handler is installed below, since it expects the MIR_run_error
  // that is thrown without one.
  try {
    quot(1, 0);
    ADD_FAILURE() << "no run error";
  } catch (const MIR_run_error& error) {
    EXPECT_STREQ(error.what(), "division by zero in quot");
  }
  MIR_set_run_error_func(ctx_, ThrowScriptError);
  EXPECT_THROW(quot(1, 0), TScriptError);
  // The recursion has no end, so it must be stopped with a run error before it exhausts the native
  // stack.
  EXPECT_THROW(forever(1), TScriptError);
  // Asks alloca for 2^40 bytes.
  EXPECT_THROW(huge(int64_t(1) << 40), TScriptError);
  EXPECT_THROW(nowhere(0), TScriptError);
  EXPECT_EQ(pastend(0), 0);
  // A true n jumps to a label with nothing after it, so execution runs off the end of the
  // function. With n = 0 the ret before the label is reached instead.
  EXPECT_THROW(pastend(1), TScriptError);
  EXPECT_EQ(MIR_frame_count(ctx_), 0u);
  // Code still runs properly after all these errors; the division truncates toward zero, so -7 / 2
  // is -3.
  EXPECT_EQ(quot(-7, 2), -3);
}

TEST_P(MirTest, TheStepFunctionRunsEveryFewThousandStepsAndMayEndTheRun) {
  Link(R"(
module M0
func spin(): i32
  local i64 n
again:
  add n, n, 1
  jmp again
  ret n
endfunc
func count(i64 k): i64
  local i64 n
more:
  add n, n, 1
  blt more, n, k
  ret n
endfunc
endmodule
)");
  // The loop in spin has no exit, so only an exception from the step function can end it.
  auto* spin = Code<int32_t()>("spin");
  auto* count = Code<int64_t(int64_t)>("count");
  ASSERT_TRUE(spin && count) << AllMessages();
  gStepChecks = 0;
  MIR_set_step_func(ctx_, StopAtTheThirdCheck);
  // Only the difference is used, so the counter need not start at zero.
  const uint64_t before = MIR_steps_run(ctx_);
  EXPECT_THROW(spin(), TScriptError);
  EXPECT_EQ(gStepChecks, 3);
  // Three checks may take at most three full intervals, which bounds how late a time limit can
  // strike.
  EXPECT_LE(MIR_steps_run(ctx_) - before, 3u * kMIRStepsPerCheck);
  EXPECT_EQ(MIR_frame_count(ctx_), 0u);
  // A check that returns lets the code go on to its end.
  gStepChecks = -1000000;
  // With the counter at -1000000, a throw would need over a million checks, while this loop runs
  // only about 300000 instructions.
  EXPECT_EQ(count(100000), 100000);
}
