// Lua source run in a threaded editor's own state: the queued commands and the hover texts,
// each under a limit of instructions.
#include "devtools/debugger/editor/script_editor.h"
#include "devtools/debugger/editor/script_editor_thread.h"

#include "base/log.h"

#include <lua.hpp>

namespace {

constexpr int kInstructionsPerHook = 10000;

// A coroutine the command starts runs on the same thread and counts against the same budget.
thread_local long long tInstructionsLeft = 0;

void CountInstructions(lua_State* L, lua_Debug*) {
  tInstructionsLeft -= kInstructionsPerHook;
  if (tInstructionsLeft >= 0) return;
  // From now on at every instruction, so that a loop around pcall cannot catch them all.
  lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
  luaL_error(L, "stopped after %I Lua instructions", static_cast<lua_Integer>(kCommandInstructionLimit));
}

void LogFailure(lua_State* L, const std::string& source) {
  if (gLogLevel < kLogError) return;
  const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
  LogWithUTF8(kLogError, L"Failed to run string in Lua: %s", message);
  LogWithUTF8(kLogError, L"String content: %s", source);
}

/// Loads and runs the source under the traceback handler; true on success, with the chunk's
/// results above base + 1 (the handler). On failure the error value is logged.
bool RunChunk(lua_State* L, const std::string& source) {
  lua_pushcfunction(L, EditorTracebackHandler);
  const int handler = lua_gettop(L);
  if (luaL_loadstring(L, source.c_str()) == LUA_OK && CallWithInstructionLimit(L, 0, LUA_MULTRET, handler) == LUA_OK)
    return true;
  LogFailure(L, source);
  return false;
}

}  // namespace

int CallWithInstructionLimit(lua_State* L, int arguments, int results, int handler) {
  tInstructionsLeft = kCommandInstructionLimit;
  lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kInstructionsPerHook);
  const int status = lua_pcall(L, arguments, results, handler);
  lua_sethook(L, nullptr, 0, 0);
  return status;
}

int EditorTracebackHandler(lua_State* L) {
  if (gLogLevel >= kLogInfo) {
    const char* message = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tostring(L, -1) : "";
    LogWithUTF8(kLogInfo, L"%s", message);
  }
  lua_getglobal(L, "debug");
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_getfield(L, -1, "traceback");
    if (lua_pcall(L, 0, 1, 0) == LUA_OK && gLogLevel >= kLogError && lua_type(L, -1) == LUA_TSTRING)
      LogWithUTF8(kLogError, L"%s", lua_tostring(L, -1));
  }
  return 0;
}

void ScriptEditor::RunLuaCommand(const TString& source) {
  if (!luaState) return;
  TMutexLocker lock(&luaLock);
  const int base = lua_gettop(luaState);
  RunChunk(luaState, ToUTF8(source));
  lua_settop(luaState, base);
}

std::string ScriptEditor::EvaluateLua(const TString& source) {
  if (!luaState) return {};
  TMutexLocker lock(&luaLock);
  const int base = lua_gettop(luaState);
  std::string result;
  if (RunChunk(luaState, ToUTF8(source)) && lua_gettop(luaState) > base + 1 &&
      (lua_type(luaState, -1) == LUA_TSTRING || lua_type(luaState, -1) == LUA_TNUMBER)) {
    size_t length = 0;
    const char* bytes = lua_tolstring(luaState, -1, &length);
    result.assign(bytes, length);
  }
  lua_settop(luaState, base);
  return result;
}
