// The player's Lua state for an empty game, and the chunks a test runs on it.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "data/game/game_database.h"
#include "lua/lua_state.h"

namespace luatest {

class TScriptState {
public:
  explicit TScriptState(const TString& resourcesDir = L"") {
    db.NewGame();
    InitLua(&db, L"/app", resourcesDir, L"");
    L = GetLuaState();
  }
  ~TScriptState() { CloseLua(); }
  TScriptState(const TScriptState&) = delete;
  TScriptState& operator=(const TScriptState&) = delete;

  /// The chunk's error, or "" when it ran.
  std::string Run(const std::string& code) {
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return error;
  }
  /// The chunk must run; a failure shows its error and the chunk.
  void Expect(const std::string& code) { EXPECT_EQ(Run(code), "") << code; }
  /// The bytes of a global string (numbers too).
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    size_t size = 0;
    const char* bytes = lua_tolstring(L, -1, &size);
    std::string value = bytes ? std::string(bytes, size) : "(not a string)";
    lua_pop(L, 1);
    return value;
  }

  TQuenvalineGame db;
  lua_State* L = nullptr;
};

}  // namespace luatest
