// The Lua state's set-up: print to the log, modules served from memory, the record of the
// engine's globals, and the utf8 library.
#include <gtest/gtest.h>

#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;
using luatest::ScopedLogLevel;

TEST(LuaPrint, LogsTabSeparatedTextsAtInfoOnly) {
  LuaGameFixture f;
  {
    testsupport::TLogCapture log;
    ScopedLogLevel level(kLogInfo);
    ASSERT_EQ(f.Run("print(1, nil, true, 'd\\195\\169j\\195\\160')"), "");
    EXPECT_TRUE(Logged(log, ": 1\tnil\ttrue\td\xC3\xA9j\xC3\xA0")) << log.Bytes();
  }
  {
    testsupport::TLogCapture log;
    ScopedLogLevel level(kLogWarning);
    ASSERT_EQ(f.Run("print('quiet')"), "");
    EXPECT_FALSE(Logged(log, "quiet"));
  }
  EXPECT_NE(f.Run("tostring = function() return {} end print(1)").find("'tostring' must return a string to 'print'"),
            std::string::npos);
}

TEST(LuaModules, ComeFromMemoryWithoutAnyFile) {
  LuaGameFixture f;
  ASSERT_EQ(f.Run("package.path = '' package.cpath = ''"), "");
  const char* checks[] = {
      "assert(type(require('socket').tcp) == 'function')",
      "assert(require('socket') == require('socket.core'))",
      "assert(type(require('socket.http').request) == 'function')",  // needs socket.headers, mime
      "assert(type(require('socket.smtp').send) == 'function')",
      "assert(type(require('socket.ftp').get) == 'function')",
      "assert(type(require('socket.url').escape) == 'function')",
      "assert(type(require('ltn12').pump.all) == 'function')",
      "assert(require('mime').b64('ab') == 'YWI=')",
      "assert(require('mobdebug') == true)",
  };
  for (const char* check : checks) EXPECT_EQ(f.Run(check), "") << check;
  EXPECT_NE(f.Run("require('nothing.here')"), "");
}

TEST(LuaBuiltinGlobals, RecordWhatTheEngineDefined) {
  LuaGameFixture f;
  for (const wchar_t* name : {L"print", L"eFadeIn", L"VScenes", L"emptyObject", L"debugfunc", L"socket"})
    EXPECT_EQ(IsBuiltinGlobal(name), std::wstring(name) != L"socket") << name;
  ASSERT_EQ(f.Run("gameGlobalOfThisTest = 1"), "");
  EXPECT_FALSE(IsBuiltinGlobal(L"gameGlobalOfThisTest"));
}

TEST(LuaState, AReopenedStateMakesNewUserdataForTheSameObjects) {
  LuaGameFixture f;
  f.SetGlobal("door", f.door);
  ASSERT_EQ(f.Run("assert(door.name == 'Door')"), "");
  CloseLua();
  InitLua(&f.db, L"", L"", L"");
  f.L = GetLuaState();
  f.SetGlobal("door", f.door);
  EXPECT_EQ(f.Run("assert(door.name == 'Door' and rawequal(door, game.CurrentScene.SceneObjects[1]))"), "");
}

TEST(LuaLocalDirs, AnEmptyDirectoryLeavesItsGlobalUndefined) {
  LuaGameFixture f(L"");
  EXPECT_EQ(f.Run("assert(localAppDir == nil and localAppSupportDir == '/support')"), "");
}

TEST(LuaUtf8, CountsCharactersAndMapsCases) {
  LuaGameFixture f;
  const char* checks[] = {
      "assert(utf8.len('\\195\\164b\\195\\182') == 3)",
      "assert(utf8.sub('\\195\\164b\\195\\182c', 2, 3) == 'b\\195\\182')",
      "assert(utf8.sub('\\195\\164b\\195\\182c', -2) == '\\195\\182c')",
      "assert(utf8.sub('abc', 3, 2) == '' and utf8.sub('abc', -10, 1) == 'a')",
      "assert(utf8.reverse('a\\195\\164b') == 'b\\195\\164a')",
      "assert(utf8.upper('gr\\195\\182n \\195\\164') == 'GR\\195\\150N \\195\\132')",
      "assert(utf8.lower('\\195\\150L') == '\\195\\182l')",
      "assert(utf8.fold('Stra\\195\\159e') == 'strasse')",
      "assert(utf8.width('a\\228\\184\\173') == 3)",
      "assert(utf8.ncasecmp('\\195\\132b', '\\195\\164B') == 0 and utf8.ncasecmp('a', 'b') == -1)",
      "assert(utf8.isvalid('ok') and not utf8.isvalid('\\255'))",
      "assert(utf8.char(228) == '\\195\\164' and utf8.codepoint('\\195\\164') == 228)",
      "assert(not pcall(utf8.upper, '\\255'))",
  };
  for (const char* check : checks) EXPECT_EQ(f.Run(check), "") << check;
}

}  // namespace
