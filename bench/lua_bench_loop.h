// The loop of the Lua benchmarks: a prelude, then 100,000 runs of a body per iteration, in
// the engine's Lua state.
#pragma once

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "lua/lua_state.h"

/// The prelude's locals are the body's upvalues.
inline void RunLuaBenchLoop(benchmark::State& state, const std::string& prelude, const char* body) {
  lua_State* L = GetLuaState();
  const std::string code = prelude + "\nreturn function() for i = 1, 100000 do " + body + " end end";
  if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
