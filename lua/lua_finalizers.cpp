// Finalizers run in a thread of their own, where the time limit's hook reaches them.
#include "lua/lua_finalizers.h"

#include <lua.hpp>

#include "base/log.h"
#include "base/tstring.h"
#include "lua/lua_limits.h"

namespace {

constexpr char kGc[] = "__gc";

/// The __gc that stands for a script's: upvalue 1 is the script's function, argument 1 the
/// object being finalized.
int RunGuardedFinalizer(lua_State* L) {
  const bool insideCall = LuaProtectedCallRuns();
  lua_State* thread = lua_newthread(L);
  InstallLuaLimitHook(thread);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_xmove(L, thread, 2);
  if (LuaProtectedCall(thread, 1, 0, 0, nullptr) == LUA_OK) return 0;
  lua_xmove(thread, L, 1);
  if (insideCall) return lua_error(L);
  // With no call to fail, an error here would reach Lua's panic.
  const char* message = lua_tostring(L, -1);
  LogWithUTF8(kLogError, L"A script's __gc finalizer failed: %s", message ? message : "(no message)");
  return 0;
}

void GuardFinalizerOf(lua_State* L, int metatable) {
  lua_pushstring(L, kGc);
  if (lua_rawget(L, metatable) == LUA_TFUNCTION && !lua_iscfunction(L, -1)) {
    lua_pushcclosure(L, RunGuardedFinalizer, 1);
    lua_pushstring(L, kGc);
    lua_insert(L, -2);
    lua_rawset(L, metatable);
  } else {
    lua_pop(L, 1);
  }
}

/// setmetatable or debug.setmetatable (upvalue 1), then the guard on the metatable it set. The
/// arguments are checked here, so that an error names the function the script called (upvalue
/// 2: whether the first argument must be a table).
int SetMetatableGuardingFinalizer(lua_State* L) {
  if (lua_toboolean(L, lua_upvalueindex(2))) luaL_checktype(L, 1, LUA_TTABLE);
  const int type = lua_type(L, 2);
  luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  for (int i = 1; i <= arguments; ++i) lua_pushvalue(L, i);
  lua_call(L, arguments, 1);
  if (lua_type(L, 2) == LUA_TTABLE) GuardFinalizerOf(L, 2);
  return 1;
}

/// Wraps the setmetatable of the table on top of the stack.
void WrapSetter(lua_State* L, bool tablesOnly) {
  if (lua_getfield(L, -1, "setmetatable") != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return;
  }
  lua_pushboolean(L, tablesOnly);
  lua_pushcclosure(L, SetMetatableGuardingFinalizer, 2);
  lua_setfield(L, -2, "setmetatable");
}

}  // namespace

void GuardLuaFinalizers(lua_State* L) {
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  if (lua_getfield(L, -1, "_G") == LUA_TTABLE) WrapSetter(L, true);
  lua_pop(L, 1);
  if (lua_getfield(L, -1, LUA_DBLIBNAME) == LUA_TTABLE) WrapSetter(L, false);
  lua_pop(L, 2);
}
