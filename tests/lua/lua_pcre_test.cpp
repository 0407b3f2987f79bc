// rex_pcre against Perl's regular expressions on the same patterns and subjects, and its errors.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "lua/lua_pcre.h"
#include "tests/lua/script_state.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

// Runs patterns through rex_pcre in a Lua state that each test opens afresh, the constructor
// loading the module before a test body starts. One test hands the same case list to a Perl script
// and to a Lua chunk, then compares the two texts whole. The other keeps its checks inside Lua
// asserts, so a wrong position, offset or message surfaces as an error of the chunk given to
// Expect.
class LuaPcre : public ::testing::Test {
protected:
  LuaPcre() { OpenPcreModule(L); }
  void Expect(const std::string& code) { state.Expect(code); }

  luatest::TScriptState state;
  // Copied from state, so it has to stay declared after it: members are initialised in declaration
  // order.
  lua_State* L = state.L;
};

// pattern \t subject
const char* const kCases[] = {
    "(\\w+)@(\\w+)\\.com\tmail bob@example.com and ann@test.com now",
    "a(b)?c\txx ac abc",
    "\\b(function)\\s+([a-zA-Z_.:]+[.:])?([a-zA-Z_]\\w*)\\s*(\\()([^)]*)(\\))\tfunction a.b:c(x, y) function g()",
    "\\b([a-zA-Z_.:]+[.:])?([a-zA-Z_]\\w*)\\s*=\\s*(function)\\s*(\\()([^)]*)(\\))\tt.f = function(a) g = function()",
    "(?i)HEL+O\tsay hello, HELLO",
    "x*\tabc",
    "\\d+\ta1b22c333",
    "(\\d)(\\d)?\t1 23 4",
    "^\\s*$\tnot blank",
    "(?:ab)+(c|d)\tababd abc",
};

TEST_F(LuaPcre, FindAndGmatchAgreeWithPerl) {
  testsupport::TempDir dir;
  std::string input;
  // One case per line, split at the first tab: a pattern may hold neither a tab nor a newline, and
  // a subject no newline.
  for (const char* c : kCases) input += std::string(c) + "\n";
  testsupport::WriteFileBytes(dir.File("cases.txt"), input);
  const auto reference = testsupport::RunCommand("perl " + testsupport::SourceDir() +
                                                 "/tests/lua/pcre_reference.pl < " + dir.File("cases.txt"));
  ASSERT_EQ(reference.exitCode, 0);
  lua_pushlstring(L, input.data(), input.size());
  lua_setglobal(L, "input");
  // Each case gives one line: the results of find joined by spaces, a tab, then the matches of
  // gmatch with commas inside a match and bars between them. A capture that took no part is false
  // and is written as a dash, so (\d)(\d)? on "1 23 4" gives "1 1 1 -", a tab and "1,-|2,3|4,-".
  Expect(R"(
    local function text(v) return v == false and '-' or tostring(v) end
    local out = {}
    for pattern, subject in input:gmatch('([^\t\n]*)\t([^\n]*)\n') do
      local first = table.pack(rex_pcre.find(subject, pattern))
      for i = 1, first.n do first[i] = text(first[i]) end
      local all = {}
      local regex = rex_pcre.new(pattern)
      local iterator = rex_pcre.gmatch(subject, regex)
      while true do
        local parts = table.pack(iterator())
        if parts[1] == nil then break end
        for i = 1, parts.n do parts[i] = text(parts[i]) end
        all[#all + 1] = table.concat(parts, ',')
      end
      out[#out + 1] = table.concat(first, ' ', 1, first.n) .. '\t' .. table.concat(all, '|')
    end
    result = table.concat(out, '\n') .. '\n'
  )");
  lua_getglobal(L, "result");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), reference.output);
  lua_pop(L, 1);
}

TEST_F(LuaPcre, MethodsPositionsAndFlags) {
  // Capture n has its start and end at offsets[2n-1] and offsets[2n], both false when it took no
  // part, as x does here. A negative start counts from the end: -2 in the five characters of 'ab
  // ab' is position 4. The last line collects the regex while the state is still open.
  Expect(R"(
    local r = rex_pcre.new('(a)(x)?(b)')
    assert(tostring(r):find('rex_pcre_regex'))
    local s, e, offsets = r:exec('--ab--')
    assert(s == 3 and e == 4 and offsets[1] == 3 and offsets[2] == 3 and offsets[3] == false and offsets[4] == false
           and offsets[5] == 4 and offsets[6] == 4)
    assert(select('#', r:match('zzab')) == 3 and r:match('zzab') == 'a')
    assert(r:find('ab ab', 2) == 4 and r:find('ab ab', -2) == 4 and r:find('ab', 10) == nil)
    assert(rex_pcre.match('no digits', '\\d') == nil and rex_pcre.match('abc', 'b.') == 'bc')
    assert(rex_pcre.find('ABC', 'b', 1, 'i') == 2 and rex_pcre.find('ABC', 'b', 1, rex_pcre.flags().CASELESS) == 2)
    assert(rex_pcre.find('caf\195\169', '\\x{e9}', 1, 'u') == 4)
    local ok, e = pcall(rex_pcre.new, 'a(b')
    assert(not ok and e:find('missing closing parenthesis') and e:find('pattern offset: 4'), e)
    ok, e = pcall(rex_pcre.find, 'x', 'x', 1, 'q')
    assert(not ok and e:find('unknown flag'), e)
    ok, e = pcall(r.find, {}, 'x')
    assert(not ok and e:find('rex_pcre_regex expected'), e)
    ok, e = pcall(rex_pcre.find, '\255', '.', 1, 'u')
    assert(not ok and e:find('UTF%-8'), e)
    r = nil collectgarbage()
  )");
}

}  // namespace
