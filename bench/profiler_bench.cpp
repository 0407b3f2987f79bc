// The profilers' costs beside what they can't do without: a frame section beside the two clock
// readings it needs, a frame record of 1,000 sections beside printing the same fields into a
// ready buffer, and the call tree's step at depth 100 beside a hook that only counts.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "devtools/debugger/frame_profiler.h"
#include "devtools/debugger/lua_call_profiler.h"

namespace {

// A pair of readings with nothing between them, so its time is the floor that BM_SectionBeginEnd
// is read against.
void BM_TwoClockReadings(benchmark::State& state) {
  timespec a{}, b{};
  for (auto _ : state) {
    clock_gettime(CLOCK_MONOTONIC, &a);
    clock_gettime(CLOCK_MONOTONIC, &b);
    // The results are otherwise unused; this makes the compiler treat both as needed.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_TwoClockReadings);

// TakeFrame runs once per 1,000 sections with the timer stopped, so an iteration costs one Begin,
// one End and the counter, plus a thousandth of the pause and resume.
void BM_SectionBeginEnd(benchmark::State& state) {
  TFrameProfiler profiler;
  int open = 0;
  for (auto _ : state) {
    profiler.Begin(pcLogic, "Animations", -1);
    profiler.End(-1);
    if (++open == 1000) {
      state.PauseTiming();
      benchmark::DoNotOptimize(profiler.TakeFrame());
      open = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SectionBeginEnd);

constexpr int kSections = 1000;

void BM_PrintedFields(benchmark::State& state) {
  // Each section prints 48 bytes, for example "4;-123456.000000;-654321.000000;10;Animations;0;",
  // so a record takes 20 + 48,000 + 2 = 48,022 of the 96,064 bytes. As the text always fits, at
  // stays below the size and the unsigned subtractions below can't wrap.
  std::vector<char> buffer(kSections * 96 + 64);
  for (auto _ : state) {
    int at = std::snprintf(buffer.data(), buffer.size(), "%f;%d;", -123456.0, kSections);
    for (int i = 0; i < kSections; ++i)
      at += std::snprintf(buffer.data() + at, buffer.size() - static_cast<size_t>(at), "%d;%f;%f;%d;%s;%d;", 4,
                          -123456.0 - i, -654321.0 - i, 10, "Animations", 0);
    at += std::snprintf(buffer.data() + at, buffer.size() - static_cast<size_t>(at), "%d;", 0);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_PrintedFields)->Unit(benchmark::kMicrosecond);

// The sections are recorded again with the timer paused before each TakeFrame, so only turning
// them into a record is timed.
void BM_FrameRecord(benchmark::State& state) {
  TFrameProfiler profiler;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kSections; ++i) {
      profiler.Begin(pcLogic, "Animations", -1);
      profiler.End(-1);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(profiler.TakeFrame());
  }
}
BENCHMARK(BM_FrameRecord)->Unit(benchmark::kMicrosecond);

// A leaf called 20,000 times from depth 100.
constexpr char kDeepCalls[] =
    "local function leaf() end\n"
    "local function deep(n)\n"
    "  if n > 1 then return deep(n - 1) + 0 end\n"
    "  for i = 1, 20000 do leaf() end\n"
    "  return 0\n"
    "end\n"
    "return deep(100)\n";

long gCounted = 0;
void CountingHook(lua_State*, lua_Debug*) { ++gCounted; }

// A Lua hook is a plain function without a user pointer, so the profiler reaches it through this
// global. It must be set before RunDeepCalls starts.
TLuaCallProfiler* gProfiler = nullptr;
void ProfilingHook(lua_State* L, lua_Debug* record) {
  // Tail calls have an event code of their own and are not passed on.
  if (record->event == LUA_HOOKCALL || record->event == LUA_HOOKRET) gProfiler->OnEvent(L, record);
}

// The hook is set after the libraries open, so their loading raises no events. The script's "+ 0"
// stops the recursion from being a tail call, so 100 frames really stack up; the leaf loop then
// gives 40,000 call and return events per run. Compiling the chunk is timed too, equally for both
// hooks.
void RunDeepCalls(benchmark::State& state, lua_Hook hook) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_sethook(L, hook, LUA_MASKCALL | LUA_MASKRET, 0);
  for (auto _ : state) {
    luaL_loadbuffer(L, kDeepCalls, std::strlen(kDeepCalls), "=bench");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    // Drops the error message a failed call leaves, so the next run starts with an empty stack.
    lua_settop(L, 0);
  }
  lua_close(L);
}

void BM_CountingHookAtDepth100(benchmark::State& state) { RunDeepCalls(state, CountingHook); }
BENCHMARK(BM_CountingHookAtDepth100)->Unit(benchmark::kMillisecond);

void BM_CallTreeAtDepth100(benchmark::State& state) {
  TLuaCallProfiler profiler;
  gProfiler = &profiler;
  // RunDeepCalls closes its Lua state before it returns, so no hook can run once the pointer is
  // cleared and the profiler destroyed.
  RunDeepCalls(state, ProfilingHook);
  gProfiler = nullptr;
}
BENCHMARK(BM_CallTreeAtDepth100)->Unit(benchmark::kMillisecond);

}  // namespace
