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

// One protected call for a frame's assignments: the entry point is where the last one stopped,
// so after an error the call is made again from the next.
int AssignFrom(lua_State* L) {
  const auto& assignments = *static_cast<const std::vector<TLuaAssignment>*>(lua_touserdata(L, lua_upvalueindex(1)));
  size_t& next = *static_cast<size_t*>(lua_touserdata(L, lua_upvalueindex(2)));
  while (next < assignments.size()) {
    const TLuaAssignment& assignment = assignments[next++];
    lua_rawgeti(L, LUA_REGISTRYINDEX, assignment.reference);
    lua_pushnumber(L, assignment.value);
    lua_call(L, 1, 0);
  }
  return 0;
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

void RunLuaAssignments(const std::vector<TLuaAssignment>& assignments) {
  lua_State* L = GetLuaState();
  if (!L) return;
  size_t next = 0;
  while (next < assignments.size()) {
    const int handler = PushLuaMessageHandler(L);
    lua_pushlightuserdata(L, const_cast<std::vector<TLuaAssignment>*>(&assignments));
    lua_pushlightuserdata(L, &next);
    lua_pushcclosure(L, AssignFrom, 2);
    if (LuaProtectedCall(L, 0, 0, handler) != LUA_OK) {
      if (gLogLevel >= kLogError) {
        const char* message = lua_tostring(L, -1);
        LogMessage(kLogError, L"Failed to run reference in Lua: %s", FromUTF8(message ? message : "").c_str());
      }
      lua_pop(L, 1);
    }
    lua_remove(L, handler);
  }
}
