// The tracing aids' log lines.
#include "devtools/debugger/lua_trace_hooks.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "tests/support/log_capture.h"

#include <string>
#include <vector>

namespace {

// The lines' text after the time prefix "H:MM:SS.mmm: ".
std::vector<std::string> Texts(const testsupport::TLogCapture& log) {
  std::vector<std::string> texts;
  for (const std::string& line : log.Lines()) texts.push_back(line.substr(line.find(": ") + 2));
  return texts;
}

TEST(LuaTraceHook, IndentsByStackLevel) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  const std::string code = "local function g() return 1 end\nlocal function f()\n  return tostring(g())\nend\nlocal r = f()";
  luaL_loadbuffer(L, code.data(), code.size(), "=trace");
  testsupport::TLogCapture log;
  {
    lua_pushvalue(L, -1);  // the chunk survives the installer's emptying of the stack
    lua_setglobal(L, "chunk");
    InstallTraceHook(L);
    lua_getglobal(L, "chunk");
    lua_pcall(L, 0, 0, 0);
    RemoveLuaHook(L);
  }
  const std::vector<std::string> texts = Texts(log);
  // The chunk (1 level), f (2), g (3): a Lua call at 3 levels by 3 blanks, tostring's native
  // call at 3 levels by 2, a return at 3 levels by 2.
  const std::vector<std::string> wanted = {"   call  =trace Lua 1 g", "   {", "  call  =[C] C -1 tostring", "   }", "  }"};
  for (const std::string& line : wanted) EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
  lua_close(L);
}

TEST(LogHexDump, FiftyBytesALine) {
  std::string bytes = "AB\n";
  bytes += std::string(48, 'z');
  bytes += "\x7f\x80";
  testsupport::TLogCapture log;
  LogHexDump(bytes.data(), bytes.size());
  const std::vector<std::string> texts = Texts(log);
  ASSERT_EQ(texts.size(), 2u);
  std::string first = "41 42 0a ";
  for (int i = 0; i < 47; ++i) first += "7a ";
  EXPECT_EQ(texts[0], first + "AB." + std::string(47, 'z'));
  EXPECT_EQ(texts[1], "7a 7f 80 z\x7f.");
}

}  // namespace
