// Compiled assignments: one parse per target instead of one per frame, and the value handed
// over as a number rather than as decimal text.
#include "lua/lua_assignment.h"

#include <lua.hpp>

#include "base/log.h"
#include "base/tstring.h"
#include "lua/lua_limits.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

namespace {

void LogLuaError(lua_State* L, const wchar_t* format, const std::string& target) {
  if (gLogLevel < kLogError) return;
  const char* message = lua_tostring(L, -1);
  LogMessage(kLogError, format, FromUTF8(target).c_str(), FromUTF8(message ? message : "").c_str());
}

}  // namespace

int CompileLuaAssignment(const std::string& target) {
  lua_State* L = GetLuaState();
  if (!L) return LUA_NOREF;
  const std::string code = target + " = ...";
  const std::string chunkName = "=" + target;
  if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != LUA_OK) {
    LogLuaError(L, L"The target '%s' cannot be assigned: %s", target);
    lua_pop(L, 1);
    return LUA_NOREF;
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool RunLuaAssignment(int reference, double value) {
  lua_State* L = GetLuaState();
  if (!L) return false;
  const int handler = PushLuaMessageHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  lua_pushnumber(L, value);
  const bool ok = LuaProtectedCall(L, 1, 0, handler) == LUA_OK;
  if (!ok) {
    if (gLogLevel >= kLogError) {
      const char* message = lua_tostring(L, -1);
      LogMessage(kLogError, L"Failed to run reference in Lua: %s", FromUTF8(message ? message : "").c_str());
    }
    lua_pop(L, 1);
  }
  lua_remove(L, handler);
  return ok;
}
