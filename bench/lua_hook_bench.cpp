// A hook call with two arguments and one result against a bare lua_pcall of the same function.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_database.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

class HookBenchState {
public:
  HookBenchState() {
    db.NewGame();
    SetObjectRefDatabase(&db);
    InitLua(&db, L"", L"", L"");
    luaL_dostring(GetLuaState(), "function add(a, b) return a + b end");
  }
  ~HookBenchState() {
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }
  TQuenvalineGame db;
};

// The same function fetched by name, called with the same two arguments, its result read.
[[gnu::noinline]] bool BarePcall(lua_State* L, double& sum) {
  lua_getglobal(L, "add");
  lua_pushinteger(L, 2);
  lua_pushnumber(L, 0.5);
  if (lua_pcall(L, 2, 1, 0) != LUA_OK) return false;
  sum += lua_tonumber(L, -1);
  lua_pop(L, 1);
  return true;
}

void BM_BarePcall(benchmark::State& state) {
  HookBenchState lua;
  lua_State* L = GetLuaState();
  double sum = 0;
  for (auto _ : state) {
    if (!BarePcall(L, sum)) {
      state.SkipWithError("call failed");
      return;
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BarePcall);

void BM_CallLuaHook(benchmark::State& state) {
  HookBenchState lua;
  const std::string name = "add";
  TCommandValue a, b, result;
  a.SetInt(2);
  b.SetFloat(0.5);
  result.SetKind(cvFloat);
  const TCommandValues args = {&a, &b};
  const TCommandValues results = {&result};
  double sum = 0;
  for (auto _ : state) {
    if (!CallLuaHook(name, args, results)) {
      state.SkipWithError("call failed");
      return;
    }
    sum += result.GetFloat();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CallLuaHook);

}  // namespace
