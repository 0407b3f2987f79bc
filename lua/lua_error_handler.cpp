// Script errors go to the log with a traceback.
#include "lua/lua_error_handler.h"

#include <lua.hpp>

#include "base/log.h"

namespace {

// Lua's buffers are gone before the text is decoded, so no Lua error can skip its destructor.
void LogInfoText(const char* text) {
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"%s", FromUTF8(text ? text : "").c_str());
}

}  // namespace

int LuaErrorHandler(lua_State* L) {
  if (gLogLevel < kLogInfo) return 0;
  LogInfoText(lua_tostring(L, -1));
  luaL_traceback(L, L, nullptr, 1);
  LogInfoText(lua_tostring(L, -1));
  lua_pop(L, 1);
  return 0;
}
