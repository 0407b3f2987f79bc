// The engine's runs of chunks, files and registry references.
#include "lua/lua_run.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "base/filename.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/support.h"

namespace {

// Calls the engine's functions that run strings, files and registry references, and checks what
// each one returns, leaves on the stack and logs. These functions take no state argument and work
// on the engine's own state, which the fixture opens and whose pointer the tests use to look at
// the stack. Many checks build on the stack height left by the call before, so the order of calls
// within a test matters.
class LuaRun : public ::testing::Test {
protected:
  bool Logged(const std::string& text) const { return luatest::Logged(log, text); }
  // Compiles the function as the value of a chunk and moves it into the registry, which takes it
  // off the stack again. The caller has to release the reference with luaL_unref.
  int Reference(const std::string& function) {
    EXPECT_EQ(luaL_dostring(L, ("return " + function).c_str()), LUA_OK) << function;
    return luaL_ref(L, LUA_REGISTRYINDEX);
  }

  luatest::LuaGameFixture game;
  // Read from game, which therefore has to be declared first.
  lua_State* L = game.L;
  testsupport::TLogCapture log;
};

TEST_F(LuaRun, AReferenceDecidesOnlyByValuesBeyondItsArguments) {
  struct Case {
    const char* function;
    int argCount;
    bool result;
    int left;  // values left above the stack as it was before the arguments
  };
  // With n arguments only results after the first n count. One false for one argument is no
  // verdict and stays on the stack, while a, false gives false: the deciding value is removed and
  // a stays. Returning nothing or raising an error counts as true, but an explicit nil counts as
  // false.
  const Case cases[] = {
      {"function() return false end", 0, false, 0},
      {"function() end", 0, true, 0},
      {"function() return nil end", 0, false, 0},
      {"function() return 0 end", 0, true, 0},
      {"function() error('broken') end", 0, true, 0},
      {"function() return 1, false end", 0, false, 1},
      {"function(a) return false end", 1, true, 1},
      {"function(a) return a, false end", 1, false, 1},
      {"function(a, b) end", 2, true, 0},
      {"function(a, b) return 1, 2, nil end", 2, false, 2},
  };
  for (const Case& c : cases) {
    const int ref = Reference(c.function);
    // A marker under the arguments: it must still lie at base afterwards, which shows that the run
    // took its arguments and nothing below them.
    lua_pushstring(L, "below");
    const int base = lua_gettop(L);
    for (int i = 0; i < c.argCount; ++i) lua_pushinteger(L, i);
    EXPECT_EQ(RunLuaReference(ref, c.argCount), c.result) << c.function;
    EXPECT_EQ(lua_gettop(L) - base, c.left) << c.function;
    EXPECT_STREQ(lua_tostring(L, base), "below") << c.function;
    // Clears the marker and the results left over, so the next case starts from an empty stack.
    lua_settop(L, 0);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
  }
  // Only the raising case logs this. Nothing follows the colon here, whereas a handler that
  // returns a text has it logged in that place, as the last test shows.
  EXPECT_TRUE(Logged("Failed to run reference in Lua: \n"));
}

TEST_F(LuaRun, NamedStringsFailOnlyToLoad) {
  // Something already on the stack, so a run that pops too much shows as well as one that leaves a
  // value behind.
  lua_pushinteger(L, 1);
  EXPECT_FALSE(RunLuaString("x = ", "broken chunk"));
  EXPECT_TRUE(Logged("Failed to run string in Lua: [string \"broken chunk\"]"));
  EXPECT_TRUE(Logged("String content: x = \n"));
  EXPECT_EQ(lua_gettop(L), 1);
  // The chunk loads and then raises: the error is logged with the code, but the result is still
  // true. Only code that does not compile gives false.
  EXPECT_TRUE(RunLuaString("error('at run time')", "raising chunk"));
  EXPECT_TRUE(Logged("String content: error('at run time')"));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_TRUE(RunLuaString("ran = 1 return 5", "fine"));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(game.Run("assert(ran == 1)"), "");
}

TEST_F(LuaRun, UnnamedStringsKeepTheirResults) {
  // With an empty name the table stays on the stack, so the height is 1 from here on; the chunk
  // without a result and both failing ones must not change it.
  EXPECT_TRUE(RunLuaString("return {1}", ""));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_TRUE(lua_istable(L, -1));
  EXPECT_TRUE(RunLuaString("local x = 1", ""));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_FALSE(RunLuaString("error('at run time')", ""));
  EXPECT_FALSE(RunLuaString("x = ", ""));
  EXPECT_EQ(lua_gettop(L), 1);
  // Without a name the code itself serves as the chunk's name in the message.
  EXPECT_TRUE(Logged("Failed to run string in Lua: [string \"error('at run time')\"]:1: at run time"));
}

TEST_F(LuaRun, CodeRunsUnderTheHandlerAndKeepsItsResults) {
  // Both results stay on the stack, and the two failing runs after them must leave the height at
  // 2.
  EXPECT_TRUE(RunLuaCode("return 1, 2"));
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_EQ(lua_tointeger(L, 1), 1);
  EXPECT_FALSE(RunLuaCode("error('broken')"));
  EXPECT_FALSE(RunLuaCode("x = "));
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_TRUE(Logged("Failed to run string in Lua: \n"));
}

TEST_F(LuaRun, AStringWithAResultLeavesExactlyThatResult) {
  // The chunk returns two values but a single one may remain. The failing runs that follow add
  // none, so the height is still 1 after them.
  RunLuaStringWithResult("return true, 2", "condition");
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_TRUE(lua_toboolean(L, -1));
  RunLuaStringWithResult("error('broken')", "condition");
  RunLuaStringWithResult("return (", "condition");
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_TRUE(Logged("String content: return ("));
}

TEST_F(LuaRun, AFailedFileLeavesItsErrorForTheCaller) {
  testsupport::TempDir dir;
  const std::string good = dir.File("good.lua");
  const std::string raising = dir.File("raising.lua");
  const std::string broken = dir.File("broken.lua");
  testsupport::WriteFileBytes(good, "loaded = 'yes' return 1, 2");
  testsupport::WriteFileBytes(raising, "error('broken')");
  testsupport::WriteFileBytes(broken, "x = ");
  // RunLuaFile drops the two values the file returns.
  EXPECT_TRUE(RunLuaFile(wxFileName(FromUTF8(good))));
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(game.Run("assert(loaded == 'yes')"), "");
  // An error while running, one while compiling and a file that does not exist are reported alike:
  // false, one log line, and the error as the single value on the stack.
  for (const std::string& path : {raising, broken, dir.File("missing.lua")}) {
    EXPECT_FALSE(RunLuaFile(wxFileName(FromUTF8(path)))) << path;
    EXPECT_EQ(lua_gettop(L), 1) << path;
    EXPECT_TRUE(Logged("Failed to load and run file '" + path + "' in Lua: ")) << path;
    lua_settop(L, 0);
  }
  // RunLuaFilePath works the other way round: it keeps the file's two results and leaves nothing
  // behind when it fails.
  EXPECT_TRUE(RunLuaFilePath(good));
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_FALSE(RunLuaFilePath(raising));
  EXPECT_FALSE(RunLuaFilePath(dir.File("missing.lua")));
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_TRUE(Logged("Failed to load and run file '" + raising + "' in Lua: " + raising + ":1: broken"));
}

}  // namespace

namespace {

TEST_F(LuaRun, ErrorsGoToTheHandlerDefinedWhenTheyHappen) {
  // The reference is made before debugfunc is replaced, so the new handler can only be seen if it
  // is looked up when the error happens. Level 0 keeps the position out of the message, which the
  // comparison with 'broken' needs.
  const int ref = Reference("function() error('broken', 0) end");
  ASSERT_EQ(game.Run("function debugfunc(e) seen = e return 'handled' end"), "");
  EXPECT_TRUE(RunLuaReference(ref, 0));
  EXPECT_TRUE(Logged("Failed to run reference in Lua: handled\n"));
  EXPECT_EQ(game.Run("assert(seen == 'broken')"), "");
  // With no handler at all the error still must not escape, and the stack has to end up empty.
  ASSERT_EQ(game.Run("debugfunc = nil"), "");
  EXPECT_TRUE(RunLuaReference(ref, 0));
  EXPECT_EQ(lua_gettop(L), 0);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace
