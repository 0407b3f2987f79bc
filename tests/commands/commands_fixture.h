// The game database of the Lua tests with the command binding started for it, as the player
// starts it, and ended with the test.
#pragma once

#include "commands/script_commands.h"
#include "tests/lua/lua_fixture.h"

namespace commandstest {

class CommandsFixture {
public:
  CommandsFixture() {
    RegisterScriptCommands(&game.db, L"/app/dir", L"", L"/support");
    game.L = L = GetLuaState();
  }
  ~CommandsFixture() { ShutdownScriptCommands(); }

  luatest::LuaGameFixture game;
  lua_State* L = nullptr;
};

}  // namespace commandstest
