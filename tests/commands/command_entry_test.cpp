// The Lua entry of commands: every way a call fails, calls from coroutines, the queue's share,
// and that failing calls free what they made.
#include "commands/command.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "commands/command_registry.h"
#include "lua/lua_limits.h"
#include "tests/commands/commands_fixture.h"
#include "tests/commands/test_commands.h"
#include "tests/support/support.h"

namespace {

using luatest::Logged;

class CommandEntry : public ::testing::Test {
protected:
  CommandEntry() { commandstest::RegisterTestCommands(L); }

  commandstest::CommandsFixture binding;
  lua_State* L = binding.L;
};

std::string LastLineText(const testsupport::TLogCapture& log) {
  const std::vector<std::string> lines = log.Lines();
  if (lines.empty()) return "";
  const size_t at = lines.back().find(": ");
  return at == std::string::npos ? lines.back() : lines.back().substr(at + 2);
}

struct FailureRow {
  const char* call;
  const char* logged;  // the last line of the log
  const char* error;   // raised after the caller's position
};

const FailureRow kFailureRows[] = {
    {"getObject()", "Command has too few arguments.", "Invalid syntax for command getObject"},
    {"getObject(nil)", "Command has too few arguments.", "Invalid syntax for command getObject"},
    {"getObject({flags=1})", "Command has too few arguments, flags found instead of Argument #1.",
     "Invalid syntax for command getObject"},
    {"getObject('(0,3)', {flags=1}, true)", "Flags must be last parameter.", "Invalid syntax for command getObject"},
    {"getTime(1)", "Command has more arguments than defined in command syntax.", "Invalid syntax for command getTime"},
    {"getObject(5)", "Wrong argument type for Argument #1 (expected string)", "Invalid syntax for command getObject"},
    {"getObject('(0,3)', 'yes')", "Wrong argument type for Argument #2 (expected bool)",
     "Invalid syntax for command getObject"},
    {"getTime({flags=1, reset=1})", "Wrong argument type for Flag reset (expected bool)",
     "Invalid syntax for command getTime"},
    {"needsFlags({flags=1, needed=2})", "Mandatory flag mandatory is missing.", "Invalid syntax for command needsFlags"},
    {"needsFlags()", "Mandatory flag mandatory is missing.", "Invalid syntax for command needsFlags"},
    {"refuses()", nullptr, "Failed to execute command refuses"},
};

TEST_F(CommandEntry, EachFailureLogsWhyThenRaisesAtTheCallersLine) {
  for (const FailureRow& row : kFailureRows) {
    testsupport::TLogCapture log;
    const std::string error = binding.game.Run(std::string("\n\n") + row.call);
    EXPECT_EQ(error, std::string("[string \"test\"]:3: ") + row.error) << row.call;
    if (row.logged) {
      EXPECT_EQ(LastLineText(log), row.logged) << row.call;
    }
    EXPECT_EQ(GetCommandQueue()->latestResult.kind, cvNone) << row.call;
  }
}

TEST_F(CommandEntry, NoSyntaxLogsAndReturnsNothingWithoutAnError) {
  binding.game.Run("last = getTime()");
  const TCommandValueKind kept = GetCommandQueue()->latestResult.kind;
  testsupport::TLogCapture log;
  EXPECT_EQ(binding.game.Run("assert(select('#', unregistered(1, 2)) == 0)"), "");
  EXPECT_EQ(LastLineText(log), "No syntax defined for command unregistered");
  EXPECT_EQ(GetCommandQueue()->latestResult.kind, kept);  // the previous command's result stays
}

TEST_F(CommandEntry, ArgumentsAndResultsTravelOnTheCallingCoroutine) {
  binding.game.SetGlobal("window", binding.game.window);
  const char* code = R"(
    local co = coroutine.wrap(function(path)
      local found = getObject(path, false)
      local t = getTime()
      local ok, err = pcall(getTime, 1)
      coroutine.yield(found, math.type(t), ok, err)
      return takesObject(window), takesObject()
    end)
    local found, kind, ok, err = co("Scenes[Hall].SceneObjects[Window]")
    assert(found == window, "getObject in a coroutine: " .. tostring(found))
    assert(kind == "integer", "getTime in a coroutine: " .. tostring(kind))
    assert(not ok and err:find("Invalid syntax for command getTime", 1, true), tostring(err))
    local same, empty = co()
    assert(same == window and empty == emptyObject, "object argument in a coroutine")
  )";
  EXPECT_EQ(binding.game.Run(code), "");
}

TEST_F(CommandEntry, AForeignUserdataRaisesLuasArgumentError) {
  const std::string error = binding.game.Run("takesObject(io.stdout)");
  EXPECT_NE(error.find("bad argument #1 to 'takesObject'"), std::string::npos) << error;
}

TEST_F(CommandEntry, RunCommandStringMarksTheCommandItQueued) {
  commandstest::Journal().clear();
  TCommandQueue* queue = GetCommandQueue();
  ASSERT_NE(queue, nullptr);
  TCommandValue* result = nullptr;
  const int top = lua_gettop(L);
  ASSERT_TRUE(RunCommandString(L"queued() return 7", &result, kCommandGroupStart, L"seven"));
  EXPECT_EQ(lua_tointeger(L, -1), 7);  // the chunk's results stay for the caller
  lua_settop(L, top);
  EXPECT_EQ(result, &queue->latestResult);
  ASSERT_EQ(queue->Count(), 1);
  EXPECT_EQ(queue->At(0)->groupMarker, kCommandGroupStart);
  EXPECT_EQ(queue->GetCommandString(0), L"queued() return 7");
  EXPECT_EQ(queue->At(0)->commandDescription, L"seven");
  ASSERT_TRUE(RunCommandString(L"getTime()", nullptr, kCommandGroupEnd, L""));  // queues nothing
  EXPECT_EQ(queue->At(0)->groupMarker, kCommandGroupStart);
  testsupport::TLogCapture log;
  EXPECT_FALSE(RunCommandString(L"queued() error('stop')", nullptr, 0, L""));
  EXPECT_TRUE(Logged(log, "stop"));
  EXPECT_TRUE(Logged(log, "Command string: queued() error('stop')"));
  EXPECT_EQ(queue->Count(), 2);  // queued before the error: kept
  EXPECT_EQ(lua_gettop(L), top);
}

// A command string of the game's data is a call into the game's scripts like any other: one
// that never returns is stopped by the time limit, and the game goes on.
TEST_F(CommandEntry, ACommandStringThatNeverReturnsIsStoppedByTheTimeLimit) {
  luatest::ScopedTimeLimit limit(200);
  InstallLuaLimitHook(L);
  testsupport::TLogCapture log;
  EXPECT_FALSE(RunCommandString(L"while true do end", nullptr, 0, L""));
  EXPECT_TRUE(Logged(log, "without returning and was stopped")) << log.Bytes();
  EXPECT_TRUE(RunCommandString(L"getTime()", nullptr, 0, L""));
}

size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Lua errors long-jump over C++ frames: anything a failing call keeps there is lost for good.
// Twenty thousand rounds of the thirteen rows are 260,000 failing calls, so two bytes kept by
// each pass the 256 KB allowed; scripts/test --long takes a hundred thousand rounds.
TEST_F(CommandEntry, ManyFailingCallsLeaveMemoryFlat) {
  luatest::ScopedLogLevel quiet(-1);
  std::string rows = "local rows = {\n";
  for (const FailureRow& row : kFailureRows) rows += std::string("function() ") + row.call + " end,\n";
  rows += "function() takesObject(io.stdout) end, function() takesObject({flags=1}, 1) end}\n";
  const auto run = [&](int iterations) {
    const std::string code = rows + "for i = 1, " + std::to_string(iterations) +
                             " do for _, row in ipairs(rows) do pcall(row) end end\n"
                             // boxes are finalized by one collection and freed by the next
                             "collectgarbage() collectgarbage()";
    ASSERT_EQ(binding.game.Run(code), "");
  };
  run(1000);  // the state's tables and the log's buffers reach their size
  const size_t before = AllocatedBytes();
  const int luaBefore = lua_gc(L, LUA_GCCOUNT, 0);
  run(testsupport::RunLength("QUENVALINE_FAILING_CALL_ROUNDS", 20000));
  EXPECT_LT(lua_gc(L, LUA_GCCOUNT, 0), luaBefore + 64);
  EXPECT_LT(AllocatedBytes(), before + 256 * 1024);
}

}  // namespace
