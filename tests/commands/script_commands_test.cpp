// The command binding as start-up builds it and shutdown ends it, and the object commands
// seen from a game's script.
#include "commands/script_commands.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "commands/command.h"
#include "commands/command_registry.h"
#include "commands/object_commands.h"
#include "data/game/game_tables.h"
#include "lua/object_ref_text.h"
#include "tests/commands/commands_fixture.h"
#include "tests/commands/test_commands.h"
#include "tests/support/test_paths.h"

namespace {

// Waits until the tick counter, which getTime reads, has moved on by the milliseconds: a sleep
// on another clock may end a millisecond short of it.
int WaitMs(lua_State* L) {
  // The deadline is fixed once, in ticks, and the loop tests the counter itself, so a short sleep
  // only means one more round. A non-numeric argument raises a Lua error here, which ends the
  // calling script.
  const uint64_t until = GetTicks() + static_cast<uint64_t>(luaL_checkinteger(L, 1));
  while (GetTicks() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 0;
}

// Gives the script the raw value of the counter WaitMs waits on, so that both measure by one
// clock.
int Ticks(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(GetTicks()));
  return 1;
}

TEST(ObjectCommands, AnswerAGamesScript) {
  commandstest::CommandsFixture binding;
  luatest::LuaGameFixture& game = binding.game;
  TQelObjRef character;
  // The script is given the character with key text (0,3), so characters are created until one
  // gets that key. The null test lets the first round run, the limit of 8 ends the loop if the key
  // never comes, and std::string makes the comparison one of text, not of pointers.
  for (int i = 0; i < 8 && (character.IsNull() || std::string(FormatObjectRefText(character.GetKey())) != "(0,3)"); ++i)
    character = game.db.CreateObject(eCharacters, game.db.GetGameObjectRef(), fGameCharacterLinks, false);
  ASSERT_STREQ(FormatObjectRefText(character.GetKey()), "(0,3)");
  game.SetGlobal("character3", character);
  game.SetGlobal("window", game.window);
  lua_register(binding.L, "waitMs", WaitMs);
  lua_register(binding.L, "ticks", Ticks);
  ForgetGetTimeStopWatch();
  const std::string file = testsupport::SourceDir() + "/tests/commands/object_commands.lua";
  // Loading and running are separate steps, so a syntax error and a runtime error fail on
  // different lines. Each leaves its message on top of the stack, where lua_tostring reads it.
  ASSERT_EQ(luaL_loadfile(binding.L, file.c_str()), LUA_OK) << lua_tostring(binding.L, -1);
  ASSERT_EQ(lua_pcall(binding.L, 0, 1, 0), LUA_OK) << lua_tostring(binding.L, -1);
  ASSERT_TRUE(lua_istable(binding.L, -1));
  // The script returns a list of failure messages, and an empty one means success. In the loop the
  // message lies above the table, so the pop must come before the next luaL_len, which expects the
  // table at -1.
  for (lua_Integer i = 1; i <= luaL_len(binding.L, -1); ++i) {
    lua_rawgeti(binding.L, -1, i);
    ADD_FAILURE() << lua_tostring(binding.L, -1);
    lua_pop(binding.L, 1);
  }
  lua_pop(binding.L, 1);
}

TEST(ObjectCommands, GetObjectWarnsAboutAMissingObjectUnlessTold) {
  commandstest::CommandsFixture binding;
  const std::pair<const char*, bool> cases[] = {
      {"getObject('Scenes[Nowhere]')", true},
      {"getObject('Scenes[Nowhere]', true)", true},
      {"getObject('Scenes[Nowhere]', false)", false},
      {"getObject('Scenes[Hall]')", false},
  };
  for (const auto& [call, warned] : cases) {
    // A new capture for each call keeps one case's warning from counting for the next.
    testsupport::TLogCapture log;
    EXPECT_EQ(binding.game.Run(call), "");
    EXPECT_EQ(!log.Bytes().empty(), warned) << call << ": " << log.Bytes();
  }
}

TEST(ScriptCommands, StartUpBindsTheCommandsAndLibrariesAsTheEnginesOwn) {
  commandstest::CommandsFixture binding;
  lua_State* L = binding.L;
  EXPECT_EQ(lua_gettop(L), 0);
  ASSERT_NE(GetCommandQueue(), nullptr);
  EXPECT_EQ(GetCommandQueue()->CurrentIndex(), -1);
  EXPECT_EQ(binding.game.Run("assert(type(lfs) == 'table' and type(lfs.attributes) == 'function')\n"
                             "assert(package.loaded.lfs == nil, 'lfs went through require')"),
            "");
  std::vector<std::string> names = CommandRegistry().Names();
  ASSERT_EQ(names.size(), 2u);
  // lfs is a global but no registered command: the registry holds two names, and the third is
  // added by hand for the same checks.
  names.push_back("lfs");
  for (const std::string& name : names) {
    EXPECT_TRUE(IsBuiltinGlobal(FromUTF8(name))) << name;
    lua_getglobal(L, name.c_str());
    EXPECT_FALSE(lua_isnil(L, -1)) << name;
    lua_pop(L, 1);
  }
  EXPECT_TRUE(IsBuiltinGlobal(L"getObject"));
  EXPECT_TRUE(IsBuiltinGlobal(L"getTime"));
}

TEST(ScriptCommands, LfsMeasuresFilesAsStatDoes) {
  commandstest::CommandsFixture binding;
  testsupport::TempDir dir;
  const std::string bytes[] = {"", "x", std::string(70000, 'q')};
  for (size_t i = 0; i < std::size(bytes); ++i) {
    const std::string path = dir.File("f" + std::to_string(i));
    testsupport::WriteFileBytes(path, bytes[i]);
    const testsupport::CommandResult stat = testsupport::RunCommand("stat -c %s '" + path + "'");
    ASSERT_EQ(stat.exitCode, 0);
    ASSERT_EQ(luaL_dostring(binding.L, ("return lfs.attributes('" + path + "').size").c_str()), LUA_OK);
    // stat ends its output with a newline, so the expected text for the third file is "70000\n".
    EXPECT_EQ(std::to_string(lua_tointeger(binding.L, -1)) + "\n", stat.output) << path;
    lua_pop(binding.L, 1);
  }
}

TEST(ScriptCommands, ShutdownEmptiesTheRegistryAndDropsTheQueueOnce) {
  {
    commandstest::CommandsFixture binding;
    ASSERT_EQ(binding.game.Run("last = getObject('Scenes[Hall]')"), "");
    EXPECT_EQ(GetCommandQueue()->latestResult.kind, cvObject);
    GetCommandQueue()->Push(new commandstest::CmdRecorded("kept"));
    // Clearing the journal here means that the comparison below sees just what shutdown does to
    // the waiting command: one Discard, no Perform or Undo.
    commandstest::Journal().clear();
    ShutdownScriptCommands();
    EXPECT_EQ(commandstest::Journal(), std::vector<std::string>{"Discard kept"});
    EXPECT_EQ(CommandRegistry().Count(), 0);
    EXPECT_EQ(GetCommandQueue(), nullptr);
    EXPECT_EQ(GetLuaState(), nullptr);
    ShutdownScriptCommands();
    EXPECT_EQ(CommandRegistry().Count(), 0);
  }
  // The fixture has ended by now, after a shutdown that had already run twice, and the queue must
  // still be gone.
  EXPECT_EQ(GetCommandQueue(), nullptr);
}

}  // namespace
