// The debugger's Lua hook on a loop of 3,000,000 line events, beside a C hook that only counts:
// with no breakpoints, with 100 on other lines, and while a step over at depth 50 runs through
// a call.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <atomic>
#include <cstring>
#include <string>

#include "devtools/debugger/script_debugger.h"
#include "tests/support/editor_peer.h"

namespace {

using testsupport::Frame;

// Line 3 runs 1,500,000 times, and the loop's line 2 with it.
constexpr char kLoop[] =
    "local x = 0\n"
    "for i = 1, 1500000 do\n"
    "  x = x + i\n"
    "end\n";

// The loop in a function called at depth 50, on line 4 of "deep", where a breakpoint stops and
// the editor steps over it; then it goes on from line 5.
constexpr char kDeep[] =
    "local loop = load(...)\n"
    "local function deep(n)\n"
    "  if n > 1 then return deep(n - 1) + 0 end\n"
    "  loop()\n"
    "  return 0\n"
    "end\n"
    "return deep(50)\n";

long gCounted = 0;
void CountingHook(lua_State*, lua_Debug*) { ++gCounted; }

lua_State* NewState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  return L;
}

void RunLoop(benchmark::State& state, lua_State* L, const char* code, bool withLoopArgument) {
  for (auto _ : state) {
    luaL_loadbuffer(L, code, std::strlen(code), "(8,12)");
    int args = 0;
    if (withLoopArgument) {
      lua_pushstring(L, kLoop);
      args = 1;
    }
    if (lua_pcall(L, args, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.counters["line events"] = benchmark::Counter(3000000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CountingHook(benchmark::State& state) {
  lua_State* L = NewState();
  lua_sethook(L, CountingHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE, 0);
  RunLoop(state, L, kLoop, false);
  lua_close(L);
}
BENCHMARK(BM_CountingHook)->Unit(benchmark::kMillisecond);

// The debugger started against a stand-in that sets breakpoints and answers every stop.
void DebuggerHook(benchmark::State& state, const std::string& breakpoints, const char* code, bool deep) {
  testsupport::EditorPeer peer;
  std::atomic<int> stops{0};
  peer.Answer([&](const Frame& request) -> std::vector<Frame> {
    if (request.tag == "INIT") return {{"LSET", breakpoints}, {"STRT", ""}};
    if (request.tag != "LBRK") return {};
    return {{++stops % 2 == 1 ? "LSTO" : "LCON", ""}};
  });
  lua_State* L = NewState();
  TScriptDebugger debugger;
  if (!debugger.Connect("127.0.0.1", peer.Port())) return state.SkipWithError("no editor stand-in");
  debugger.Start(L);
  RunLoop(state, L, code, deep);
  state.counters["stops"] = static_cast<double>(stops) / static_cast<double>(state.iterations());
  lua_close(L);
}

void BM_DebuggerHookNoBreakpoints(benchmark::State& state) { DebuggerHook(state, "", kLoop, false); }
BENCHMARK(BM_DebuggerHookNoBreakpoints)->Unit(benchmark::kMillisecond);

void BM_DebuggerHookHundredBreakpoints(benchmark::State& state) {
  std::string list;
  for (int line = 1000; line < 1100; ++line) list += "(8,12);" + std::to_string(line) + ";";
  DebuggerHook(state, list, kLoop, false);
}
BENCHMARK(BM_DebuggerHookHundredBreakpoints)->Unit(benchmark::kMillisecond);

void BM_DebuggerStepOverAtDepth50(benchmark::State& state) {
  DebuggerHook(state, "(8,12);4;", kDeep, true);
}
BENCHMARK(BM_DebuggerStepOverAtDepth50)->Unit(benchmark::kMillisecond);

}  // namespace
