// Lua source run in a threaded editor's own state, for hover texts.
#include "devtools/debugger/editor/script_editor.h"

#include "base/log.h"

#include <lua.hpp>

std::string ScriptEditor::EvaluateLua(const TString& source) {
  if (!luaState) return {};
  TMutexLocker lock(&luaLock);
  const std::string chunk = ToUTF8(source);
  const int base = lua_gettop(luaState);
  std::string result;
  if (luaL_loadstring(luaState, chunk.c_str()) != LUA_OK || lua_pcall(luaState, 0, LUA_MULTRET, 0) != LUA_OK) {
    if (gLogLevel >= kLogError) {
      const char* message = lua_type(luaState, -1) == LUA_TSTRING ? lua_tostring(luaState, -1) : "";
      LogWithUTF8(kLogError, L"Failed to run string in Lua: %s", message);
      LogWithUTF8(kLogError, L"String content: %s", chunk);
    }
  } else if (lua_gettop(luaState) > base && (lua_type(luaState, -1) == LUA_TSTRING || lua_type(luaState, -1) == LUA_TNUMBER)) {
    size_t length = 0;
    const char* bytes = lua_tolstring(luaState, -1, &length);
    result.assign(bytes, length);
  }
  lua_settop(luaState, base);
  return result;
}
