// The debug library without the ways past the confinement: the standard functions that the
// path checks stand in front of are upvalues of theirs, and a hook or a finalizer sees their
// frames while they run.
#include "lua/lua_confinement.h"

#include <lua.hpp>

#include <string>

#include "base/log.h"
#include "base/tstring.h"

namespace {

const char* const kRefused[] = {"getupvalue", "setupvalue", "upvalueid", "upvaluejoin", "getlocal",
                                "setlocal",   "sethook",    "getregistry", "getuservalue", "setuservalue"};

// Upvalue 1 is the function's name.
int RefusedDebug(lua_State* L) {
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  if (gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"%s", std::string("debug.") + name + ": refused: games may not reach the engine's functions");
  return luaL_error(L, "debug.%s: games may not reach the engine's functions", name);
}

// debug.getinfo as the standard one (upvalue 1), but a frame's function is left out when it is
// the engine's: a finalizer running inside a confined call would find the unconfined one.
int ConfinedGetInfo(lua_State* L) {
  const int argument = lua_type(L, 1) == LUA_TTHREAD ? 2 : 1;
  const bool ofFrame = lua_type(L, argument) == LUA_TNUMBER;
  // This function is a frame more between the standard one and the caller's levels.
  if (ofFrame && lua_type(L, 1) != LUA_TTHREAD) {
    lua_pushinteger(L, luaL_checkinteger(L, argument) + 1);
    lua_replace(L, argument);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  if (ofFrame && lua_istable(L, -1)) {
    lua_getfield(L, -1, "func");
    const bool engine = lua_iscfunction(L, -1);
    lua_pop(L, 1);
    if (engine) {
      lua_pushnil(L);
      lua_setfield(L, -2, "func");
    }
  }
  return 1;
}

}  // namespace

void ConfineLuaDebug(lua_State* L) {
  if (lua_getglobal(L, LUA_DBLIBNAME) != LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  for (const char* name : kRefused) {
    lua_pushstring(L, name);
    lua_pushcclosure(L, RefusedDebug, 1);
    lua_setfield(L, -2, name);
  }
  lua_getfield(L, -1, "getinfo");
  lua_pushcclosure(L, ConfinedGetInfo, 1);
  lua_setfield(L, -2, "getinfo");
  lua_pop(L, 1);
}
