// The Lua state's set-up: print to the log, modules served from memory, the record of the
// engine's globals, and the utf8 library.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/lua/lua_fixture.h"
#include "tests/support/support.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;
using luatest::ScopedLogLevel;

// Checks how the engine sets up its Lua state by running small chunks whose asserts do the work;
// Run returns the error text, so an empty string means success. The tests cover print, require,
// the record of built-in globals, reopening the state and the utf8 library. Two larger tests
// compare pattern functions over a grid of subjects and patterns, once against the string library
// of the same state and once against a separate Lua 5.3 interpreter.
TEST(LuaPrint, LogsTabSeparatedTextsAtInfoOnly) {
  LuaGameFixture f;
  {
    testsupport::TLogCapture log;
    ScopedLogLevel level(kLogInfo);
    // The values go through tostring, so nil and true appear as words. The decimal escapes are the
    // UTF-8 bytes C3 A9 and C3 A0, which must reach the log unchanged.
    ASSERT_EQ(f.Run("print(1, nil, true, 'd\\195\\169j\\195\\160')"), "");
    EXPECT_TRUE(Logged(log, ": 1\tnil\ttrue\td\xC3\xA9j\xC3\xA0")) << log.Bytes();
  }
  {
    testsupport::TLogCapture log;
    ScopedLogLevel level(kLogWarning);
    // Above the info level print must stay silent, yet the chunk still runs without an error.
    ASSERT_EQ(f.Run("print('quiet')"), "");
    EXPECT_FALSE(Logged(log, "quiet"));
  }
  // print looks up the global tostring when it is called, so a replacement that returns a table
  // makes it raise. This comes last because the state is left with the broken tostring.
  EXPECT_NE(f.Run("tostring = function() return {} end print(1)").find("'tostring' must return a string to 'print'"),
            std::string::npos);
}

TEST(LuaModules, ComeFromMemoryWithoutAnyFile) {
  LuaGameFixture f;
  // With both search paths empty require cannot find any file, so whatever loads below was
  // registered in the state.
  ASSERT_EQ(f.Run("package.path = '' package.cpath = ''"), "");
  // The checks share one state, so a module loaded by an earlier one is already in package.loaded
  // for the later ones. The result true for mobdebug is also what require gives for a module that
  // returns nothing.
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
  // An unknown name must still raise, or the checks above would prove little.
  EXPECT_NE(f.Run("require('nothing.here')"), "");
}

TEST(LuaBuiltinGlobals, RecordWhatTheEngineDefined) {
  LuaGameFixture f;
  // All these names are expected in the record except socket, the one name for which the
  // comparison turns false.
  for (const wchar_t* name : {L"print", L"eFadeIn", L"VScenes", L"emptyObject", L"debugfunc", L"socket"})
    EXPECT_EQ(IsBuiltinGlobal(name), std::wstring(name) != L"socket") << name;
  // A global that a chunk defines later must not enter the record.
  ASSERT_EQ(f.Run("gameGlobalOfThisTest = 1"), "");
  EXPECT_FALSE(IsBuiltinGlobal(L"gameGlobalOfThisTest"));
}

TEST(LuaState, AReopenedStateMakesNewUserdataForTheSameObjects) {
  LuaGameFixture f;
  f.SetGlobal("door", f.door);
  // Uses the door in the first state, so that a userdata for it exists before that state is
  // closed.
  ASSERT_EQ(f.Run("assert(door.name == 'Door')"), "");
  CloseLua();
  InitLua(&f.db, L"", L"", L"");
  // The fixture still holds the pointer to the closed state. It has to be replaced before
  // SetGlobal pushes the door again.
  f.L = GetLuaState();
  f.SetGlobal("door", f.door);
  // rawequal skips any __eq, so the door set as a global and the one reached through the scene
  // must be the very same userdata.
  EXPECT_EQ(f.Run("assert(door.name == 'Door' and rawequal(door, game.CurrentScene.SceneObjects[1]))"), "");
}

TEST(LuaLocalDirs, AnEmptyDirectoryLeavesItsGlobalUndefined) {
  // Only the first directory is passed as empty; the other keeps the fixture's own value and is
  // still defined.
  LuaGameFixture f(L"");
  EXPECT_EQ(f.Run("assert(localAppDir == nil and localAppSupportDir == '/support')"), "");
}

TEST(LuaUtf8, CountsCharactersAndMapsCases) {
  LuaGameFixture f;
  // Positions count characters, not bytes: 2 to 3 of the four characters "äböc" is "bö", though
  // that takes three bytes. A start before the text is moved to its beginning and a reversed range
  // is empty. Folding may lengthen a text, as ß becomes ss, and width counts the Chinese character
  // as two columns, which makes 3 with the a. Bytes that are no UTF-8 raise an error in upper.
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

// On ASCII text the character patterns must give what the string library gives, errors included.
TEST(LuaUtf8, PatternsOnAsciiMatchTheStringLibrary) {
  LuaGameFixture f;
  // On ASCII a character is one byte, so even the positions must agree. Each pair of calls runs
  // under pcall, and both must succeed or both must fail; the values are compared only on success,
  // so the wording of errors may differ. Malformed patterns such as "%" belong to the list for
  // that reason. With position captures the replacement function gets a number, on which c:upper()
  // raises in both libraries.
  const std::string code = R"lua(
    local subjects = {"", "hello world", "  key = value  ", "THE (quick) [brown] fox", "a1b22c333",
                      "x=1, y=2, z=3", "aaa", "f(a(b)c)d", "tab\tnew\nline", "%%.-+*?"}
    local patterns = {"", "o", "l+", "l*", "l-", "lo?", "^h", "d$", "^$", ".", "%a+", "%d+", "%s*", "%w+",
                      "%p", "%u+", "%l+", "%x+", "%c", "%g+", "[aeiou]", "[^%s]+", "[a-c]+", "[%d%-]+", "(%a+)=(%d)",
                      "()ll()", "(%a)%1", "%b()", "%f[%a]%a+", "%f[%A]", "(h)(e)(l)", "[]]", "[^]]+", "%.", "%%",
                      "(a*(.)%w(%s*))", "x?y?z?", "%S+", "%D", "[%]]", "%"} 
    local failures = {}
    local function same(label, a, b)
      local ta, tb = table.pack(pcall(a)), table.pack(pcall(b))
      local ok = ta.n == tb.n and ta[1] == tb[1]
      for i = 2, ta.n do
        if ta[1] and ta[i] ~= tb[i] then ok = false end
      end
      if not ok then failures[#failures + 1] = label .. ": " .. tostring(ta[2]) .. " / " .. tostring(tb[2]) end
    end
    for _, s in ipairs(subjects) do
      for _, p in ipairs(patterns) do
        local l = string.format("%q %q", s, p)
        same("find " .. l, function() return utf8.find(s, p) end, function() return string.find(s, p) end)
        same("find 3 " .. l, function() return utf8.find(s, p, 3) end, function() return string.find(s, p, 3) end)
        same("find -4 plain " .. l, function() return utf8.find(s, p, -4, true) end, function() return string.find(s, p, -4, true) end)
        same("match " .. l, function() return utf8.match(s, p) end, function() return string.match(s, p) end)
        same("gsub " .. l, function() return utf8.gsub(s, p, "<%0>") end, function() return string.gsub(s, p, "<%0>") end)
        same("gsub 2 " .. l, function() return utf8.gsub(s, p, "#", 2) end, function() return string.gsub(s, p, "#", 2) end)
        same("gsub fn " .. l, function() return utf8.gsub(s, p, function(c) return c and c:upper() end) end,
             function() return string.gsub(s, p, function(c) return c and c:upper() end) end)
        same("gsub table " .. l, function() return utf8.gsub(s, p, {o = "0", l = false}) end,
             function() return string.gsub(s, p, {o = "0", l = false}) end)
        same("gmatch " .. l, function()
          local out = {} for a, b in utf8.gmatch(s, p) do out[#out + 1] = tostring(a) .. tostring(b) end
          return table.concat(out, "|") end, function()
          local out = {} for a, b in string.gmatch(s, p) do out[#out + 1] = tostring(a) .. tostring(b) end
          return table.concat(out, "|") end)
      end
    end
    same("bad replacement", function() return utf8.gsub("abc", "b", "%2") end, function() return string.gsub("abc", "b", "%2") end)
    if #failures > 0 then error(table.concat(failures, "\n", 1, math.min(#failures, 20)), 0) end
  )lua";
  // The chunk gathers all mismatches and raises at most the first twenty as its error, so an empty
  // string means that every pair agreed.
  EXPECT_EQ(f.Run(code), "");
}

// The string library's pattern functions are the engine's (they look at the clock): they give
// what Debian's lua5.3 gives, bytes past ASCII, zero bytes and errors included.
TEST(LuaStrings, PatternsGiveWhatLua53Gives) {
  // One script serves both interpreters and leaves its report in the global result. Every value
  // that pcall returns goes into a line, so error messages are compared word for word too. The
  // numbers 42 and 2 check that a subject or a pattern may be a number, and the method case calls
  // find through the string metatable instead of the library table.
  const std::string script = R"lua(
    local subjects = {"", "hello world", "  key = value  ", "f(a(b)c)d", "a1b22c333", "x\0y\0", "caf\233 \255\128",
                      "THE (quick) [brown] fox", 42}
    local patterns = {"", "o", "l+", "l-", "^h", "d$", "%a+", "%s*", "[^%s]+", "(%a+)=(%d)", "()ll()", "(%a)%1",
                      "%b()", "%f[%a]%a+", "[\128-\255]+", "\0", "%z", ".-%)", "[%]", "%", "(()", "%g+", 2}
    local out = {}
    local function add(label, ok, ...)
      local parts = {label, tostring(ok)}
      for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
      out[#out + 1] = table.concat(parts, " ")
    end
    for _, s in ipairs(subjects) do
      for _, p in ipairs(patterns) do
        add("find", pcall(string.find, s, p))
        add("find 3", pcall(string.find, s, p, 3))
        add("find plain", pcall(string.find, s, p, -4, true))
        add("match", pcall(string.match, s, p))
        add("gsub", pcall(string.gsub, s, p, "<%0>"))
        add("gsub 1", pcall(string.gsub, s, p, "%1", 1))
        add("gsub fn", pcall(string.gsub, s, p, function(c) return c and tostring(c):upper() end))
        add("gsub table", pcall(string.gsub, s, p, {o = "0", l = false}))
        add("gmatch", pcall(function()
          local found = {} for a, b in string.gmatch(s, p) do found[#found + 1] = tostring(a) .. tostring(b) end
          return table.concat(found, "|") end))
        add("method", pcall(function() return ("<" .. s .. ">"):find(p) end))
      end
    end
    result = table.concat(out, "\n")
  )lua";
  const auto reference = luatest::RunInLua53(script, "patterns");
  ASSERT_EQ(reference.exitCode, 0) << reference.output;
  LuaGameFixture f;
  // The chunk gets the name that was passed for the reference run, because error messages begin
  // with it and would otherwise differ. The size is given explicitly instead of relying on a
  // terminating zero.
  ASSERT_EQ(luaL_loadbuffer(f.L, script.data(), script.size(), "=patterns"), LUA_OK);
  ASSERT_EQ(lua_pcall(f.L, 0, 0, 0), LUA_OK) << lua_tostring(f.L, -1);
  lua_getglobal(f.L, "result");
  size_t length = 0;
  // The length is needed because the report holds zero bytes, at which a plain C string would end.
  // The pointer belongs to the value on the stack, so that is popped only after the text has been
  // copied.
  const char* result = lua_tolstring(f.L, -1, &length);
  ASSERT_NE(result, nullptr);
  std::istringstream ours(std::string(result, length)), theirs(reference.output);
  std::string line, expected;
  // Comparing line by line lets a failure name the case. If our report ends early the test stops
  // there, since each further line would fail as well.
  for (int number = 1; std::getline(theirs, expected); ++number) {
    ASSERT_TRUE(std::getline(ours, line)) << "line " << number << ": " << expected;
    EXPECT_EQ(line, expected) << "line " << number;
  }
  // Our report must not have lines beyond the reference either.
  EXPECT_FALSE(std::getline(ours, line)) << line;
  lua_pop(f.L, 1);
}

TEST(LuaUtf8, PatternsCountCharacters) {
  LuaGameFixture f;
  // Results are in characters: in "grün grün" the first n is at 4, though it is the fifth byte.
  // The empty captures around the ä of "abäcd" give 3 and 4, where bytes would give 3 and 5.
  // Classes and ranges apply to whole characters as well, so %u finds Ä and the set from é to ê
  // matches é. Invalid UTF-8 raises an error both as a subject and as a pattern.
  const char* checks[] = {
      "assert(utf8.find('gr\\195\\188n gr\\195\\188n', 'n') == 4)",
      "local a, b = utf8.find('\\195\\164\\195\\182\\195\\188', '\\195\\182') assert(a == 2 and b == 2)",
      "assert(utf8.match('\\195\\164b', '^.') == '\\195\\164')",
      "assert(utf8.match('caf\\195\\169 ol\\195\\169', '%a+$') == 'ol\\195\\169')",
      "assert(utf8.match('x\\195\\132y', '%u') == '\\195\\132')",
      "assert(utf8.match('\\226\\130\\172 5', '%p') == '\\226\\130\\172')",
      "assert(utf8.gsub('\\195\\164\\195\\164', '.', '[%0]') == '[\\195\\164][\\195\\164]')",
      "assert(utf8.match('\\195\\169t\\195\\169', '[\\195\\169-\\195\\170]+') == '\\195\\169')",
      "assert(select(2, utf8.match('ab\\195\\164cd', '()\\195\\164()')) == 4)",
      "local n = 0 for w in utf8.gmatch('\\195\\164 \\195\\182 \\195\\188', '%S') do n = n + 1 end assert(n == 3)",
      "assert(not pcall(utf8.find, '\\255', 'a') and not pcall(utf8.gsub, 'a', '\\255', ''))",
  };
  for (const char* check : checks) EXPECT_EQ(f.Run(check), "") << check;
}

}  // namespace
