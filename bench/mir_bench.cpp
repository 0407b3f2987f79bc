// The layer's two modes (argument 0 interpreted, 1 native) against Lua 5.3 on the same loops,
// and the cost of calling an empty module function from C++ against a bare libffi closure.
#include <benchmark/benchmark.h>
#include <ffi.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "bench/lua_chunk.h"
#include "platform/mir/mir.h"
#include "platform/mir/mir_text.h"

namespace {

// Both the MIR and the Lua loops run this many steps, and Elements() makes an array of the same
// length, so the paired times compare equal work. It must also fit an int, which lua_createtable
// takes as the array size.
constexpr int64_t kLoopCount = 10000000;

// Each loop tests once with bge before entering and again with blt at the bottom, so n of 0 or
// less returns 0. For n = 4, modloop adds 0, 3, 6 and 9 and returns 18. In sum, element i is read
// as an i32 at a + i*4, while the total is 64-bit.
constexpr const char* kModule = R"(
module M0
func modloop(i64 n): i64
  local i64 s, i, t
  mov s, 0
  mov i, 0
  bge done, i, n
again:
  mul t, i, 3
  add s, s, t
  mod s, s, 1000003
  add i, i, 1
  blt again, i, n
done:
  ret s
endfunc
func sum(p a, i64 n): i64
  local i64 s, i
  mov s, 0
  mov i, 0
  bge done, i, n
again:
  add s, s, i32:[a + 0 + i*4]
  add i, i, 1
  blt again, i, n
done:
  ret s
endfunc
func empty()
  ret
endfunc
endmodule
)";

// One context with kModule read and linked into it. The code addresses it hands out belong to that
// context, so they may be called only while the object lives.
class TMirBench {
public:
  explicit TMirBench(const benchmark::State& state) {
    MIR_set_gen_mode(ctx, state.range(0) ? MIR_GEN_NATIVE : MIR_GEN_INTERPRETED);
    std::string error;
    mir::ReadText(ctx, kModule, error);
    // Linking comes after the text is read, because it works on the modules already loaded in the
    // context.
    MIR_link(ctx, nullptr, nullptr);
  }
  ~TMirBench() { MIR_finish(ctx); }
  // The caller casts the address, and the cast must match the signature in the module text: i64 is
  // int64_t and p is a pointer.
  void* Code(const char* name) { return MIR_gen(ctx, mir::FindItem(ctx, name)); }
  MIR_context_t ctx = MIR_init();
};

// The values are multiples of 7 that repeat every 143 elements, since 143 * 7 = 1001: 0, 7, 14 up
// to 994, then 0 again. Their total over kLoopCount passes the 32-bit range, which is why the
// loops add in 64 bits.
std::vector<int32_t> Elements() {
  std::vector<int32_t> elements(kLoopCount);
  for (int64_t n = 0; n < kLoopCount; ++n) elements[n] = int32_t(n * 7 % 1001);
  return elements;
}

void BM_MirModLoop(benchmark::State& state) {
  TMirBench mir(state);
  auto* modloop = reinterpret_cast<int64_t (*)(int64_t)>(mir.Code("modloop"));
  for (auto _ : state) benchmark::DoNotOptimize(modloop(kLoopCount));
}
BENCHMARK(BM_MirModLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LuaModLoop(benchmark::State& state) {
  TLuaChunk lua("function modloop(n) local s = 0 for i = 0, n - 1 do s = (s + i * 3) % 1000003 end return s end");
  for (auto _ : state) benchmark::DoNotOptimize(lua.Call("modloop", kLoopCount));
}
BENCHMARK(BM_LuaModLoop)->Unit(benchmark::kMillisecond);

void BM_MirArrayRead(benchmark::State& state) {
  TMirBench mir(state);
  std::vector<int32_t> elements = Elements();
  auto* sum = reinterpret_cast<int64_t (*)(const int32_t*, int64_t)>(mir.Code("sum"));
  for (auto _ : state) benchmark::DoNotOptimize(sum(elements.data(), kLoopCount));
}
BENCHMARK(BM_MirArrayRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LuaArrayRead(benchmark::State& state) {
  TLuaChunk lua("function sum(a, n) local s = 0 for i = 1, n do s = s + a[i] end return s end");
  std::vector<int32_t> elements = Elements();
  // The array part is sized up front, so filling it does not grow the table step by step.
  lua_createtable(lua.L, int(kLoopCount), 0);
  for (int64_t n = 0; n < kLoopCount; ++n) {
    lua_pushinteger(lua.L, elements[n]);
    // Lua indices start at 1, so element n goes to n + 1. The call pops the value and leaves the
    // table on top for the next round.
    lua_rawseti(lua.L, -2, n + 1);
  }
  lua_setglobal(lua.L, "elements");
  for (auto _ : state) {
    lua_getglobal(lua.L, "sum");
    lua_getglobal(lua.L, "elements");
    lua_pushinteger(lua.L, kLoopCount);
    lua_call(lua.L, 2, 1);
    benchmark::DoNotOptimize(lua_tointeger(lua.L, -1));
    // Dropping the result keeps the Lua stack at the same height in every iteration.
    lua_pop(lua.L, 1);
  }
}
BENCHMARK(BM_LuaArrayRead)->Unit(benchmark::kMillisecond);

void BM_MirEmptyCall(benchmark::State& state) {
  TMirBench mir(state);
  auto* empty = reinterpret_cast<void (*)()>(mir.Code("empty"));
  for (auto _ : state) empty();
}
BENCHMARK(BM_MirEmptyCall)->Arg(0)->Arg(1);

// What a module costs before its code first runs: reading, linking and, natively, compiling
// the one function called.
void BM_MirLinkAndFirstCall(benchmark::State& state) {
  // The context is made and finished inside the timed loop, so its teardown is counted as well.
  for (auto _ : state) {
    TMirBench mir(state);
    // With n = 1 the loop body runs once, so the time is that of the preparation and not of the
    // arithmetic.
    benchmark::DoNotOptimize(reinterpret_cast<int64_t (*)(int64_t)>(mir.Code("modloop"))(1));
  }
}
BENCHMARK(BM_MirLinkAndFirstCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Does nothing, so the time measured is that of libffi's way from the code address to a handler.
void EmptyHandler(ffi_cif*, void*, void**, void*) {}

void BM_BareClosureCall(benchmark::State& state) {
  ffi_cif cif;
  ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 0, &ffi_type_void, nullptr);
  void* code = nullptr;
  // libffi gives two addresses for one closure: the writable one, which is prepared and later
  // freed, and the executable one in code, which is called.
  auto* closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &code));
  ffi_prep_closure_loc(closure, &cif, EmptyHandler, nullptr, code);
  auto* empty = reinterpret_cast<void (*)()>(code);
  for (auto _ : state) empty();
  ffi_closure_free(closure);
}
BENCHMARK(BM_BareClosureCall);

}  // namespace
