// A Lua 5.3 state that ran one chunk, and calls of its functions with one integer argument
// and one integer result: the Lua side of the benchmarks that set Orvex beside Lua.
#pragma once

#include <lua.hpp>

#include <cstdint>

class TLuaChunk {
public:
  explicit TLuaChunk(const char* chunk) {
    luaL_openlibs(L);
    luaL_dostring(L, chunk);
  }
  ~TLuaChunk() { lua_close(L); }
  TLuaChunk(const TLuaChunk&) = delete;
  TLuaChunk& operator=(const TLuaChunk&) = delete;

  int64_t Call(const char* name, int64_t argument) {
    lua_getglobal(L, name);
    lua_pushinteger(L, argument);
    lua_call(L, 1, 1);
    const int64_t result = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return result;
  }

  lua_State* L = luaL_newstate();
};
