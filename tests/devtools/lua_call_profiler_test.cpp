#include "devtools/debugger/lua_call_profiler.h"

#include "base/clock.h"
#include "devtools/debugger/script_debugger.h"
#include "tests/devtools/profile_reader.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <string>

namespace {

using testsupport::ReadCallTree;
using testsupport::TReadCall;

TLuaCallProfiler* gProfiler = nullptr;

void ProfileHook(lua_State* L, lua_Debug* record) {
  if (record->event == LUA_HOOKCALL || record->event == LUA_HOOKRET) gProfiler->OnEvent(L, record);
}

// Lines of a chunk by number, the rest empty, so that calling lines are where a test says.
std::string Lines(const std::map<int, std::string>& lines) {
  std::string code;
  for (int n = 1; n <= lines.rbegin()->first; ++n) {
    const auto line = lines.find(n);
    code += (line == lines.end() ? "" : line->second) + "\n";
  }
  return code;
}

class LuaCallProfilerTest : public testing::Test {
protected:
  void SetUp() override {
    gProfiler = &profiler_;
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_sethook(L, ProfileHook, LUA_MASKCALL | LUA_MASKRET, 0);
  }
  void TearDown() override {
    lua_close(L);
    gProfiler = nullptr;
  }
  void Run(const std::string& code, const char* chunk) {
    ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), chunk), LUA_OK) << lua_tostring(L, -1);
    lua_pcall(L, 0, 0, 0);
    profiler_.StopTimer();
    lua_settop(L, 0);
  }
  std::vector<TReadCall> Tree() {
    return ReadCallTree(profiler_.TakePayload([](const std::string& ref, std::string& name) {
      if (ref != "(12,34)") return false;
      name = "Intro";
      return true;
    }));
  }
  static const TReadCall* Find(const std::vector<TReadCall>& list, const std::string& key) {
    for (const TReadCall& call : list)
      if (call.key == key) return &call;
    return nullptr;
  }
  // The node reached from the roots through keys, outermost first; null (and a failure) when
  // a key is missing.
  static const TReadCall* ExpectPath(const std::vector<TReadCall>& roots, const std::vector<std::string>& keys) {
    const std::vector<TReadCall>* list = &roots;
    const TReadCall* node = nullptr;
    for (const std::string& key : keys) {
      node = Find(*list, key);
      if (!node) {
        ADD_FAILURE() << "no node " << key;
        return nullptr;
      }
      list = &node->children;
    }
    return node;
  }

  TLuaCallProfiler profiler_;
  lua_State* L = nullptr;
};

TEST_F(LuaCallProfilerTest, CallSitesOfOneFunctionAreSiblingsAndRepeatedCallsOneNode) {
  Run(Lines({{1, "function g() local s = 0 for i = 1, 1000 do s = s + i end return s end"},
             {10, "function f()"},
             {12, "  for i = 1, 2 do g() end"},
             {30, "  g()"},
             {31, "end"},
             {40, "f()"}}),
      "=game");
  const auto roots = Tree();
  const TReadCall* main = Find(roots, "=game:0");
  ASSERT_NE(main, nullptr);
  const TReadCall* f = Find(main->children, "=game:40:f");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->children.size(), 2u);
  const TReadCall* from12 = Find(f->children, "=game:12:g");
  const TReadCall* from30 = Find(f->children, "=game:30:g");
  ASSERT_NE(from12, nullptr);
  ASSERT_NE(from30, nullptr);
  EXPECT_TRUE(from12->children.empty());
  // A leaf's own time is its whole time; a parent's total holds its children's.
  EXPECT_EQ(from12->self, from12->total);
  EXPECT_LE(f->total, from12->total + from30->total);
  EXPECT_LE(f->total, 0);
  // Children come shortest first, as their times are negative.
  EXPECT_GE(f->children[0].total, f->children[1].total);
}

TEST_F(LuaCallProfilerTest, AnErrorThatUnwindsLevelsLeavesTheTreeRight) {
  Run(Lines({{1, "function bad() error('x') end"},
             {2, "function h() end"},
             {3, "function f() pcall(function() bad() end)"},
             {4, "  h()"},
             {5, "end"},
             {6, "f()"}}),
      "=game");
  Run(Lines({{1, "h()"}}), "=again");
  const auto roots = Tree();
  ExpectPath(roots, {"=game:0", "=game:6:f", "=game:4:h"});
  // A second chunk the engine runs is a root of its own; a key names the function's own source.
  ExpectPath(roots, {"=again:0", "=game:1:h"});
}

TEST_F(LuaCallProfilerTest, DatabaseScriptsAreSentUnderTheirObjectsNames) {
  Run(Lines({{1, "function update() end"}, {5, "update()"}}), "(12,34)");
  Run(Lines({{1, "function other() end"}, {2, "other()"}}), "(9,9)");
  const auto roots = Tree();
  ExpectPath(roots, {"Intro:0", "Intro:5:update"});
  ExpectPath(roots, {"(9,9):0", "(9,9):2:other"});
}

// The wait after a send, for the editor to take it, is an hour's here: only a hang reaches that.
TEST(LuaCallProfilerEmptyTest, NoCallSendsNothingAndDoesNotWait) {
  TLuaCallProfiler profiler;
  EXPECT_EQ(profiler.TakePayload([](const std::string&, std::string&) { return false; }), "");
  TScriptDebugger debugger;
  debugger.SetProfiling(true, false);
  debugger.SetProfileSendWaitMs(3600 * 1000);
  testsupport::EndsOrExit(60, [&] { debugger.SendProfile(); }, [] { return "a profile send without a call"; });
}

}  // namespace
