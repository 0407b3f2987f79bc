// 1,000 Lua variable tweens with dotted targets stepped by the main loop in one frame, beside a
// Lua loop that advances 1,000 clocks of its own and assigns the same fields itself.
#include "app/main_loop.h"
#include "base/easing.h"
#include "data/game/game_database.h"
#include "lua/lua_state.h"

#include <lua.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kTweens = 1000;
constexpr double kLongMs = 1e12;  // never finishes while the benchmark runs

struct TLuaGame {
  TLuaGame() {
    db.NewGame();
    InitLua(&db, L"", L"", L"");
    luaL_dostring(GetLuaState(), "t = {}");
  }
  ~TLuaGame() { CloseLua(); }
  TQuenvalineGame db;
};

void DottedVariableTweens(benchmark::State& state) {
  TLuaGame game;
  TMainLoop loop;
  for (int i = 0; i < kTweens; ++i)
    loop.AddLuaTween(TTween(GetEaseFunction(15), false, false, 0, 1, kLongMs), "t.f" + std::to_string(i));
  for (auto _ : state) loop.UpdateVariablesAndDelays(16);
  state.SetItemsProcessed(state.iterations() * kTweens);
  loop.Clear();
}
BENCHMARK(DottedVariableTweens);

void PlainLuaLoop(benchmark::State& state) {
  TLuaGame game;
  lua_State* L = GetLuaState();
  luaL_dostring(L,
                "local keys, elapsed = {}, {}\n"
                "for i = 1, 1000 do keys[i] = 'f' .. (i - 1) elapsed[i] = 0 end\n"
                "function frame(dt)\n"
                "  for i = 1, #keys do local e = elapsed[i] + dt elapsed[i] = e t[keys[i]] = e / 1e12 end\n"
                "end");
  for (auto _ : state) {
    lua_getglobal(L, "frame");
    lua_pushnumber(L, 16);
    lua_pcall(L, 1, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(PlainLuaLoop);

}  // namespace
