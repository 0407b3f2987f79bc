// Script errors: the debugger's stop, the script error log, and the log with a traceback.
#include "lua/lua_error_handler.h"

#include <lua.hpp>

#include <thread>

#include "base/log.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/state_pointers.h"

TServiceSlot<TScriptErrorSink> gScriptErrorSink(L"The script error log");

namespace {

// Static set-up runs on the main thread, the one thread the game's scripts and hook names use.
const std::thread::id gMainThread = std::this_thread::get_id();

// Lua's buffers are gone before the text is decoded, so no Lua error can skip its destructor.
void LogInfoText(const char* text) {
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"%s", FromUTF8(text ? text : "").c_str());
}

// L or one of its coroutines is the game's state.
bool IsGameState(lua_State* L) {
  lua_State* game = GetLuaState();
  return game && MainThreadOf(L) == game;
}

// Pushes debug.traceback's text, or why there is none.
void PushTraceback(lua_State* L) {
  if (lua_getglobal(L, "debug") != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_pushliteral(L, "no traceback: the global 'debug' is not a table");
    return;
  }
  lua_getfield(L, -1, "traceback");
  lua_remove(L, -2);
  // Its error message, if it fails, takes the traceback's place.
  lua_pcall(L, 0, 1, 0);
}

}  // namespace

int LuaErrorHandler(lua_State* L) {
  const int top = lua_gettop(L);
  const bool onMainThread = std::this_thread::get_id() == gMainThread;
  const char* message = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tostring(L, -1) : nullptr;
  TScriptErrorSink* sink = gScriptErrorSink.Find();
  if (sink && onMainThread && IsGameState(L)) sink->StopAtError(L, message);
  if (sink) sink->RecordError(L, onMainThread ? ToUTF8(GetCurrentHookName()) : std::string());
  LogInfoText(message);
  if (gLogLevel >= kLogInfo) {
    PushTraceback(L);
    LogInfoText(lua_tostring(L, -1));
  }
  lua_settop(L, top);
  return 0;
}
