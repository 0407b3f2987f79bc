// The time and memory limits of the engine's calls into Lua: scripts that would freeze the
// player end with an error naming the script and line, and the next call runs.
#include "lua/lua_limits.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "base/editor_channel.h"
#include "base/process_registries.h"
#include "lua/lua_call_sections.h"
#include "lua/lua_run.h"
#include "lua/state_pointers.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/support.h"

namespace {

constexpr int kLimitMs = 300;
constexpr size_t kMemoryLimit = size_t{16} << 20;

class LuaLimits : public ::testing::Test {
protected:
  LuaLimits() {
    SetLuaTimeLimitMs(kLimitMs);
    SetLuaMemoryLimit(kMemoryLimit);
  }
  ~LuaLimits() override {
    SetLuaTimeLimitMs(kDefaultLuaTimeLimitMs);
    SetLuaMemoryLimit(kDefaultLuaMemoryLimit);
  }

  // Runs code as the file "fixture.lua"; the milliseconds it took.
  int64_t RunTimed(const std::string& code) {
    const auto start = std::chrono::steady_clock::now();
    RunLuaString(code, "@fixture.lua");
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }
  bool Logged(const std::string& text) const { return luatest::Logged(log, text); }

  luatest::LuaGameFixture game;
  testsupport::TLogCapture log;
  luatest::ScopedLogLevel level{kLogInfo};
};

const char kOverTime[] = "the script ran longer than 300 ms without returning and was stopped";
const char kOutOfMemory[] = "not enough memory: the game's scripts may hold at most 16 MB";
// Lua's own buffers say so in their own words.
const char kNoBuffer[] = "not enough memory for buffer allocation";

TEST_F(LuaLimits, FreezingScriptsEndWithTheirErrorAndTheGameGoesOn) {
  struct Case {
    const char* code;
    const char* error;  // after "fixture.lua:<line>: "
    int line;
  };
  const Case cases[] = {
      {"local n = 0\nwhile true do n = n + 1 end", kOverTime, 2},
      {"local t = {}\nwhile true do t[#t + 1] = {} end", kOutOfMemory, 2},
      {"collectgarbage('stop')\nlocal t = {}\nwhile true do t[#t + 1] = ('x'):rep(64) .. #t end", kOutOfMemory, 3},
      {"collectgarbage('stop')\nwhile true do local garbage = {} end", kOverTime, 2},
      {"local huge = ('x'):rep(1 << 30)", kNoBuffer, 1},
      {"local parts = {}\nfor i = 1, 64 do parts[i] = ('x'):rep(1 << 20) end", kOutOfMemory, 2},
      {"\nutf8.find(('a'):rep(60), ('a*'):rep(60) .. 'b')", kOverTime, 2},
      // liblua's matcher never looks at the clock; the engine's string patterns do.
      {"\nstring.find(('a'):rep(60), ('a*'):rep(60) .. 'b')", kOverTime, 2},
      {"\n(('a'):rep(60)):match(('a-'):rep(60) .. 'b')", kOverTime, 2},
      {"\nstring.gsub(('a'):rep(60), ('a*'):rep(60) .. 'b', '')", kOverTime, 2},
      {"\nfor _ in string.gmatch(('a'):rep(60), ('a*'):rep(60) .. 'b') do end", kOverTime, 2},
      // The hook is the engine's: a script cannot take it away and then loop.
      {"pcall(debug.sethook)\nwhile true do end", kOverTime, 2},
      {"pcall(debug.sethook, function() end, '', 1 << 30)\nwhile true do end", kOverTime, 2},
      {"while true do pcall(function() while true do end end) end", kOverTime, 1},
      {"coroutine.wrap(function()\nwhile true do end\nend)()", kOverTime, 2},
      // Lua runs finalizers with its hooks off; the engine's run them where the hook reaches.
      {"setmetatable({}, {__gc = function()\nwhile true do end\nend})\ncollectgarbage()", kOverTime, 2},
      {"debug.setmetatable({}, {__gc = function()\nwhile true do end\nend})\ncollectgarbage()", kOverTime, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testsupport::TLogCapture caseLog;
    // Memory runs out first, however slow the machine: the clock, there only to stop a memory
    // limit that failed, waits far longer for it.
    const bool memory = c.error != kOverTime;
    SetLuaTimeLimitMs(memory ? static_cast<int>(20 * kLimitMs * testsupport::TimeScale()) : kLimitMs);
    const int64_t ms = RunTimed(c.code);
    // How soon a limit strikes is a time: LuaTimedChecks of scripts/test --long checks it.
    if (testsupport::TimedChecks()) { EXPECT_LT(ms, (memory ? 20 : 2) * kLimitMs + 500); }
    const std::string expected = "fixture.lua:" + std::to_string(c.line) + ": " + c.error;
    EXPECT_TRUE(luatest::Logged(caseLog, expected)) << caseLog.Bytes();
    // Between calls nothing is refused: the error's own text may pass the limit by its size.
    EXPECT_LE(LuaBytesInUse(), kMemoryLimit + 1024);
    // The next call has the whole limit again.
    RunLuaString("ranAfter = 1", "@fixture.lua");
    lua_getglobal(game.L, "ranAfter");
    EXPECT_EQ(lua_tointeger(game.L, -1), 1);
    lua_settop(game.L, 0);
    RunLuaString("ranAfter = nil collectgarbage()", "@fixture.lua");
  }
}

TEST_F(LuaLimits, AHugePrintIsCutToWhatTheLogHolds) {
  // Making the text takes seconds in a sanitised build; printing it handles only what the log
  // keeps: a copy of the 100 MB would grow the process by as much, their decoding by four times.
  SetLuaTimeLimitMs(60000);
  SetLuaMemoryLimit(kDefaultLuaMemoryLimit);
  RunTimed("text = ('x'):rep(100 * 1024 * 1024)");
  testsupport::PeakMemory memory;
  RunLuaString("print(text)", "@fixture.lua");
  EXPECT_LT(memory.GrowthBytes(), uint64_t{16} << 20);
  EXPECT_TRUE(Logged(std::string(9000, 'x')));
  EXPECT_LT(log.Bytes().size(), 64u * 1024) << "the log's line is cut";
  EXPECT_FALSE(Logged("Failed")) << log.Bytes().substr(0, 300);
  RunLuaString("text = nil", "@fixture.lua");
}

// Closing the state runs every finalizer left, outside every call: one that loops is stopped by
// the limit and logged, and the close ends.
TEST(LuaLimitsClose, AFinalizerThatLoopsIsStoppedAndTheCloseEnds) {
  luatest::ScopedTimeLimit limit(kLimitMs);
  const char* finalizers[] = {"looping = setmetatable({}, {__gc = function() while true do end end})",
                              "setmetatable({}, {__gc = function() local n = 0 while true do n = n + 1 end end})",
                              "looping = debug.setmetatable({}, {__gc = function() while true do end end})"};
  for (const char* code : finalizers) {
    SCOPED_TRACE(code);
    testsupport::TLogCapture closeLog;
    {
      luatest::LuaGameFixture closed;
      closed.Run(code);
    }
    EXPECT_TRUE(luatest::Logged(closeLog, "A script's __gc finalizer failed: ")) << closeLog.Bytes();
    EXPECT_TRUE(luatest::Logged(closeLog, kOverTime)) << closeLog.Bytes();
  }
}

// The setmetatable that guards finalizers checks, returns, finalizes and fails as Lua 5.3's.
TEST_F(LuaLimits, TheSetmetatableOfFinalizersGivesWhatLua53Gives) {
  const std::string script = R"lua(
    local out = {}
    local function add(...) local parts = table.pack(...) for i = 1, parts.n do parts[i] = tostring(parts[i]) end
      out[#out + 1] = table.concat(parts, " ") end
    add(pcall(setmetatable, 1, {}))
    add(pcall(setmetatable, {}, 1))
    add(pcall(setmetatable, {}))
    add(pcall(setmetatable, setmetatable({}, {__metatable = 1}), {}))
    local t = {} add(setmetatable(t, nil) == t, getmetatable(t))
    add(pcall(debug.setmetatable, 1, 2))
    add(debug.setmetatable(5, nil))
    local seen = {}
    local meta = {__gc = function(o) seen[#seen + 1] = o.name end}
    setmetatable({name = "first"}, meta) debug.setmetatable({name = "second"}, meta)
    collectgarbage() table.sort(seen) add(table.unpack(seen))
    add(pcall(function() setmetatable({}, {__gc = function() error("boom") end}) collectgarbage() end))
    result = table.concat(out, "\n")
  )lua";
  const auto reference = luatest::RunInLua53(script, "finalizers");
  ASSERT_EQ(reference.exitCode, 0) << reference.output;
  ASSERT_EQ(luaL_loadbuffer(game.L, script.data(), script.size(), "=finalizers"), LUA_OK);
  ASSERT_EQ(LuaProtectedCall(game.L, 0, 0, 0), LUA_OK) << lua_tostring(game.L, -1);
  lua_getglobal(game.L, "result");
  EXPECT_EQ(lua_tostring(game.L, -1), reference.output);
  lua_pop(game.L, 1);
}

class ConnectedChannel : public TEditorChannel {
public:
  bool IsConnected() const override { return true; }
  void Send(int32_t, const std::string&) override {}
  void SendData(int32_t, const void*, size_t) override {}
  int32_t ReceiveMessage(std::string&) override { return -1; }
  void ReportSendError() override {}
};

// What the count hook cannot stop ends the player a grace period past the limit, with a line
// naming the cause: a __gc put into the metatable after setmetatable bypasses the guard and runs
// with Lua's hooks off, in a call or in the close, and a C function may block. Where the limit
// is off (none set, a debugger connected), the call that blocks past that time returns.
TEST(LuaLimitsDeathTest, WhatTheLimitCannotStopEndsThePlayerUnlessTheLimitIsOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char kLateFinalizer[] =
      "local meta = {__gc = true} looping = setmetatable({}, meta) meta.__gc = function() while true do end end";
  const std::string inCall = "A script's call did not return within its time limit, where Lua cannot stop it";
  const std::string inClose = "finalizer ran past the time limit while the game's Lua state closed";
  const std::string returned = "the call returned";
  struct Case {
    std::string code;
    bool close;  // run in the close, not in a call
    bool churn;  // then the engine allocates without a call, and a call collects
    int limitMs;
    bool debugger;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {kLateFinalizer, true, false, kLimitMs, false, EXIT_FAILURE, inClose},
      {std::string(kLateFinalizer) + " looping = nil collectgarbage()", false, false, kLimitMs, false, EXIT_FAILURE,
       inCall},
      // A collection step between calls would run it where no watchdog looks.
      {std::string(kLateFinalizer) + " looping = nil", false, true, kLimitMs, false, EXIT_FAILURE, inCall},
      {"block()", false, false, kLimitMs, false, EXIT_FAILURE, inCall},
      {"block()", false, false, 0, false, 0, returned},
      {"block()", false, false, kLimitMs, true, 0, returned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << ", limit " << c.limitMs << ", debugger " << c.debugger);
    EXPECT_EXIT(
        {
          SetLuaTimeLimitMs(c.limitMs);
          ConnectedChannel channel;
          if (c.debugger) gEditorChannel.Install(&channel);
          {
            luatest::LuaGameFixture game;
            // Blocks until the watchdog, had it been armed, would have ended the call.
            lua_register(game.L, "block", [](lua_State*) {
              std::this_thread::sleep_for(std::chrono::milliseconds(kLimitMs + kLuaWatchdogGraceMs + 1000));
              return 0;
            });
            RunLuaString(c.code, "@fixture.lua");
            if (c.churn) {
              for (int i = 0; i < 200000; ++i) {
                lua_newtable(game.L);
                lua_pop(game.L, 1);
              }
              RunLuaString("collectgarbage()", "@fixture.lua");
            }
            if (!c.close) {
              std::fprintf(stderr, "%s\n", returned.c_str());
              std::_Exit(0);
            }
          }
          std::_Exit(0);
        },
        testing::ExitedWithCode(c.status), c.message);
  }
}

TEST_F(LuaLimits, ALongCallRunsOutOnlyWithoutADebuggerOrALimit) {
  const std::string longCall = "local start = os.clock()\nwhile os.clock() - start < 0.6 do end\nfinished = true";
  struct Case {
    bool debugger;
    int limitMs;
    bool finishes;
  };
  for (const Case& c : {Case{false, kLimitMs, false}, Case{true, kLimitMs, true}, Case{false, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "debugger " << c.debugger << ", limit " << c.limitMs);
    ConnectedChannel channel;
    if (c.debugger) gEditorChannel.Install(&channel);
    SetLuaTimeLimitMs(c.limitMs);
    RunLuaString(longCall, "@fixture.lua");
    gEditorChannel.Install(nullptr);
    lua_getglobal(game.L, "finished");
    EXPECT_EQ(lua_toboolean(game.L, -1) != 0, c.finishes);
    lua_settop(game.L, 0);
    RunLuaString("finished = nil", "@fixture.lua");
  }
}

// The script running when the player is told to end (here it tells it itself, as the watcher
// thread would meanwhile) stops soon, also without a time limit, with a debugger connected and
// when it catches the error; a call that returns in time runs.
TEST_F(LuaLimits, TheScriptRunningWhenThePlayerIsToEndStops) {
  lua_register(game.L, "tellToEnd", [](lua_State*) {
    StopLuaScripts();
    return 0;
  });
  ConnectedChannel channel;
  gEditorChannel.Install(&channel);
  SetLuaTimeLimitMs(0);
  RunLuaString("tellToEnd() while true do end", "@fixture.lua");
  RunLuaString("tellToEnd() while true do pcall(function() while true do end end) end", "@fixture.lua");
  RunLuaString("finished = true", "@fixture.lua");
  gEditorChannel.Install(nullptr);
  lua_getglobal(game.L, "finished");
  EXPECT_TRUE(lua_toboolean(game.L, -1)) << "the next call runs";
  const std::string bytes = log.Bytes();
  const std::string stopped = "fixture.lua:1: the script was stopped: the player is ending";
  const size_t first = bytes.find(stopped);
  ASSERT_NE(first, std::string::npos) << bytes;
  EXPECT_NE(bytes.find(stopped, first + 1), std::string::npos) << "the script that caught it too\n" << bytes;
  ResetProcessRegistries();  // the other tests run as in a player not told to end
}

TEST_F(LuaLimits, ReferencesAndNestedCallsShareTheOutermostClock) {
  // A C function that calls back into Lua, as a command running a hook does.
  lua_register(game.L, "callBack", [](lua_State* L) {
    lua_pushvalue(L, 1);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    RunLuaReference(ref, 0);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    return 0;
  });
  // Each of the 100 callbacks spins for 50 ms of processor time and counts itself: the outermost
  // clock stops the call after a few of them, while a clock of each nested call's own would let
  // every one run (and the whole call end without an error).
  ASSERT_EQ(luaL_dostring(game.L, "ran = 0 return function() for i = 1, 100 do callBack(function() "
                                  "local s = os.clock() while os.clock() - s < 0.05 do end ran = ran + 1 end) end end"),
            LUA_OK);
  const int ref = luaL_ref(game.L, LUA_REGISTRYINDEX);
  const auto start = std::chrono::steady_clock::now();
  RunLuaReference(ref, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(Logged(kOverTime));
  lua_getglobal(game.L, "ran");
  const lua_Integer ran = lua_tointeger(game.L, -1);
  lua_pop(game.L, 1);
  EXPECT_LT(ran, 100) << "the nested calls' clocks let every callback run";
  if (testsupport::TimedChecks()) { EXPECT_LT(took, std::chrono::milliseconds(2 * kLimitMs + 500)); }
  luaL_unref(game.L, LUA_REGISTRYINDEX, ref);
}

// Each protected call as the profiler records it: "<" and the section's name, then ">".
class TRecordedSections final : public TLuaCallSections {
public:
  void BeginLuaCall(const TString& name) override { calls += "<" + ToUTF8(name); }
  void EndLuaCall() override { calls += ">"; }
  std::string calls;
};

TEST(LuaCallSections, TheProfilerHandedToTheStateSeesItsAndItsCoroutinesCallsUntilTakenBack) {
  luatest::LuaGameFixture game;
  TRecordedSections sections;
  const TString hook = GetCurrentHookName();
  SetCurrentHookName(L"onTick");
  HandToState<TLuaCallSections>(game.L, &sections);
  RunLuaString("a = 1", "@fixture.lua");
  lua_State* thread = lua_newthread(game.L);
  ASSERT_EQ(luaL_loadstring(thread, "b = 2"), LUA_OK);
  EXPECT_EQ(LuaProtectedCall(thread, 0, 0, 0), LUA_OK);
  HandToState<TLuaCallSections>(game.L, nullptr);
  RunLuaString("c = 3", "@fixture.lua");
  SetCurrentHookName(hook);
  lua_settop(game.L, 0);
  EXPECT_EQ(sections.calls, "<@fixture.lua><onTick>");
}

// Chunks are named after themselves (a code text by its label), references and code alone
// have an empty name, and file runs and the unnamed string run open no section.
TEST(LuaCallSections, EachRunOpensTheSectionOfItsKind) {
  luatest::LuaGameFixture game;
  TRecordedSections sections;
  testsupport::TempDir dir;
  std::ofstream(dir.File("f.lua")) << "x = 1";
  const std::string longCode = "y = 1 --" + std::string(60, 'a') + "\\n" + std::string(80, 'b');
  ASSERT_EQ(luaL_loadstring(game.L, "return true"), LUA_OK);
  const int ref = luaL_ref(game.L, LUA_REGISTRYINDEX);
  const struct {
    const char* name;
    std::function<void()> run;
    std::string calls;
  } cases[] = {
      {"named string", [] { RunLuaString("a = 1", "=door.lua"); }, "<=door.lua>"},
      {"code as its own name", [&] { RunLuaString(longCode, longCode); },
       "<y = 1 --" + std::string(60, 'a') + " " + std::string(50, 'b') + ">"},
      {"unnamed string", [] { RunLuaString("a = 1", ""); }, ""},
      {"code", [] { RunLuaCode("a = 1"); }, "<>"},
      {"one result", [&] { RunLuaStringWithResult("return 1", "=value"); lua_settop(game.L, 0); }, "<=value>"},
      {"reference", [&] { RunLuaReference(ref, 0); }, "<>"},
      {"file", [&] { RunLuaFilePath(dir.File("f.lua")); lua_settop(game.L, 0); }, ""},
  };
  HandToState<TLuaCallSections>(game.L, &sections);
  for (const auto& c : cases) {
    sections.calls.clear();
    c.run();
    EXPECT_EQ(sections.calls, c.calls) << c.name;
  }
  HandToState<TLuaCallSections>(game.L, nullptr);
  luaL_unref(game.L, LUA_REGISTRYINDEX, ref);
}

}  // namespace
