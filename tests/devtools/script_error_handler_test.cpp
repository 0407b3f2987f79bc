// Script errors through the engine's message handler: the debugger's stop, the script error log
// and the log, on the main thread and off it.
#include "tests/devtools/debug_session.h"

#include "base/log.h"
#include "devtools/debugger/lua_value_text.h"
#include "devtools/debugger/script_error_log.h"
#include "devtools/debugger/script_error_sink.h"
#include "lua/lua_error_handler.h"
#include "lua/lua_limits.h"
#include "lua/lua_run.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <future>
#include <thread>

namespace {

using testsupport::DebugSession;
using testsupport::Frame;

// Lets scripts fail under the engine's error handler and checks where the error ends up: a
// debugger stop, an entry in the script error log, and lines in the ordinary log. The fixture
// joins a game's Lua state to a debug session and installs a routing object in the global sink,
// through which errors reach the debugger. The script error log outlives a single test, so tests
// compare its size before and after or push out old entries. Other tests cover the stack walk's
// limits and errors or log lines coming from a second thread.
constexpr char kMessage[] = "[string \"(8,12)\"]:4: attempt to index a nil value (upvalue 't')";
constexpr char kFailing[] = "local t = nil\nfunction fail()\n  local n = 1\n  return t.x + n\nend\nfail()\n";

class ScriptErrors : public DebugSession {
protected:
  // The order matters: Reset needs the game's Lua state, the routing takes the debugger's raw
  // pointer after Reset, and the sink gets the routing once it is complete.
  void SetUp() override {
    game_ = std::make_unique<luatest::LuaGameFixture>();
    Reset(game_->L);
    routing_ = std::make_unique<TScriptErrorRouting>(debugger_.get());
    gScriptErrorSink.Install(routing_.get());
  }
  // The sink lets go of the routing first, so no later error reaches a debugger that is being
  // taken down. The game goes last because the session works on its Lua state.
  void TearDown() override {
    gScriptErrorSink.Install(nullptr);
    SetCurrentHookName(TString());
    DebugSession::TearDown();
    game_.reset();
  }
  // Copies the entries inside the Read callback, so that tests can keep and index them after it
  // returns and while further errors are added.
  std::vector<ScriptErrorEntry> Entries() {
    std::vector<ScriptErrorEntry> copy;
    GetScriptErrorLog().Read([&](const std::deque<ScriptErrorEntry>& entries) { copy.assign(entries.begin(), entries.end()); });
    return copy;
  }

  std::unique_ptr<luatest::LuaGameFixture> game_;
  std::unique_ptr<TScriptErrorRouting> routing_;
};

TEST_F(ScriptErrors, AnErrorInAHookStopsThenIsLoggedAndKept) {
  const struct {
    const char* name;
    bool frameProfiling;
  } cases[] = {{"debugger", false}, {"prof frame", true}};
  // The same error runs twice. With frame profiling on there must be no stop, yet the entry and
  // the log lines must be there just the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    debugger_->SetProfiling(false, c.frameProfiling);
    Start();
    testsupport::TLogCapture log;
    const int height = lua_gettop(L_);
    const size_t before = Entries().size();
    SetCurrentHookName(L"MouseEventHandler");
    RunLuaString(kFailing, "(8,12)");
    // RunLuaString has to remove the error value and the handler again, whether or not the
    // debugger stopped.
    EXPECT_EQ(lua_gettop(L_), height);
    const std::vector<std::string> stacks = Messages("LSTA", c.frameProfiling ? 0 : 1, c.frameProfiling ? 100 : 2000);
    if (c.frameProfiling) {
      EXPECT_TRUE(stacks.empty());
    } else {
      ASSERT_EQ(stacks.size(), 1u);
      const testsupport::TStopPlace place = testsupport::ReadStopPlace(stacks[0]);
      EXPECT_EQ(place.message, kMessage);
      const std::string hookFrame = "18;#MouseEventHandler;0;;-1;0;;0;;";
      EXPECT_EQ(stacks[0].substr(stacks[0].size() - hookFrame.size()), hookFrame);
      EXPECT_NE(stacks[0].find("6;(8,12);4;fail;4;"), std::string::npos) << stacks[0];
    }
    const std::vector<ScriptErrorEntry> entries = Entries();
    // An append can leave at most kKeptBeforeAppend + 1 entries, so a log that earlier tests have
    // filled keeps its size instead of growing by one.
    ASSERT_EQ(entries.size(), std::min(before + 1, TScriptErrorLog::kKeptBeforeAppend + 1));
    const ScriptErrorEntry& entry = entries.back();
    EXPECT_EQ(entry.message, kMessage);
    EXPECT_EQ(entry.hookName, "MouseEventHandler");
    // The flag is needed because the loop skips frames with other names: without it, a stack that
    // had no frame for fail would pass unchecked.
    bool failFrame = false;
    for (const ScriptErrorFrame& frame : entry.frames) {
      if (frame.function != "fail") continue;
      failFrame = true;
      EXPECT_EQ(frame.source, "(8,12)");
      EXPECT_EQ(frame.line, 4);
      EXPECT_EQ(frame.upvalues, std::vector<std::string>{"t nil"});
      EXPECT_EQ(frame.locals, std::vector<std::string>{"n 1.000000"});
    }
    EXPECT_TRUE(failFrame);
    const std::string logged = log.Bytes();
    EXPECT_NE(logged.find(std::string(": ") + kMessage + "\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(": stack traceback:\n"), std::string::npos) << logged;
    // Renews the session by hand for the next case. After the last case this leaves a fresh
    // fixture, which the framework's own TearDown then takes down.
    TearDown();
    SetUp();
  }
}

// The walk over a deep stack costs the square of its levels: an unbounded recursion's error is
// kept with its innermost levels only.
TEST_F(ScriptErrors, ADeepStackIsKeptUpToItsInnermostLevels) {
  luatest::ScopedLogLevel quiet(kLogError);
  // The "+ 1" after the recursive call keeps it from being a tail call, which would reuse the
  // frame: the stack would stay flat and the unbounded case would never end. With ten levels, r(1)
  // to r(10) are live when error runs, so ten frames of r are kept. A recursions value of 0
  // selects the other check, that the total number of frames equals kMaxStackLevels.
  const struct {
    const char* name;
    const char* code;
    size_t recursions;  // the levels of r kept
  } cases[] = {
      {"ten levels", "local function r(n) if n == 10 then error('deep') end return r(n + 1) + 1 end\nr(1)", 10},
      {"5,000 levels", "local function r(n) if n == 5000 then error('deep') end return r(n + 1) + 1 end\nr(1)", 0},
      {"unbounded", "local function r(n) return r(n + 1) + 1 end\nr(1)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunLuaString(c.code, "(8,12)");
    const std::vector<ScriptErrorEntry> entries = Entries();
    ASSERT_FALSE(entries.empty());
    const std::vector<ScriptErrorFrame>& frames = entries.back().frames;
    const auto recursions = std::count_if(frames.begin(), frames.end(), [](const ScriptErrorFrame& f) { return f.function == "r"; });
    if (c.recursions) EXPECT_EQ(static_cast<size_t>(recursions), c.recursions);
    else EXPECT_EQ(frames.size(), static_cast<size_t>(kMaxStackLevels));
  }
}

// Stepping measures depth by the walk's count: past the levels it visits it still counts all,
// as many as Lua's own debug.getinfo finds.
TEST_F(ScriptErrors, AWalkCountsTheWholeStack) {
  // Returns two counts taken at the same moment, the walk's result and CountLuaStackLevels, so
  // both can be held against Lua's own count.
  lua_register(L_, "walked", [](lua_State* L) {
    lua_pushinteger(L, WalkLuaStack(L, [](const TStackLevel&) {}));
    lua_pushinteger(L, CountLuaStackLevels(L));
    return 2;
  });
  // The depths lie well below, next to and far beyond the number of levels the walk visits. In the
  // script, the results pass through locals a, b and c so that the recursion is no tail call, and
  // "return levels, walked()" keeps the innermost r on the stack while walked runs.
  for (int depth : {5, kMaxStackLevels - 1, kMaxStackLevels, 3 * kMaxStackLevels}) {
    SCOPED_TRACE(depth);
    const std::string code = "local function r(n)\n"
                             "  if n > 0 then local a, b, c = r(n - 1) return a, b, c end\n"
                             "  local levels = 0 while debug.getinfo(levels + 1) do levels = levels + 1 end\n"
                             "  return levels, walked()\n"
                             "end\n"
                             "found, walkedLevels, counted = r(" + std::to_string(depth) + ")";
    RunLuaString(code, "(8,12)");
    for (const char* name : {"walkedLevels", "counted"}) {
      lua_getglobal(L_, "found");
      lua_getglobal(L_, name);
      // walked() is one level deeper than the function that counted.
      EXPECT_EQ(lua_tointeger(L_, -1), lua_tointeger(L_, -2) + 1) << name;
      lua_pop(L_, 2);
    }
  }
}

TEST_F(ScriptErrors, TheLogKeepsTheLastThousandAndOne) {
  luatest::ScopedLogLevel quiet(kLogError);
  const int height = lua_gettop(L_);
  // With 1002 errors, whatever earlier tests left is pushed out as well, and so is the first error
  // here. The chunk names "(8,1)" to "(8,1002)" tell the entries apart.
  for (int i = 1; i <= 1002; ++i)
    RunLuaString("error({})", "(8," + std::to_string(i) + ")");
  EXPECT_EQ(lua_gettop(L_), height);
  const std::vector<ScriptErrorEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1001u);
  // A table error has no text, but its stack is kept.
  EXPECT_EQ(entries.front().message, "");
  EXPECT_FALSE(entries.front().frames.empty());
  // The first kept is the second error.
  bool second = false;
  for (const ScriptErrorFrame& frame : entries.front().frames) second = second || frame.source == "(8,2)";
  EXPECT_TRUE(second);
  // Frames run from the innermost outwards, so the last one is the chunk itself.
  EXPECT_EQ(entries.back().frames.back().source, "(8,1002)");
}

TEST_F(ScriptErrors, AnotherThreadsStateReachesTheLogThroughTheMainThread) {
  Start();
  SetCurrentHookName(L"MainLoop");
  const size_t before = Entries().size();
  std::thread other([] {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The handler is pushed before the chunk, so at the pcall it sits at -2, just below the
    // function. This state belongs to the second thread and never had the game's setup.
    lua_pushcfunction(L, LuaErrorHandler);
    luaL_loadstring(L, "local v = 5\nerror('editor analysis failed')");
    lua_pcall(L, 0, 0, -2);
    lua_close(L);
  });
  other.join();
  const std::vector<ScriptErrorEntry> entries = Entries();
  ASSERT_EQ(entries.size(), std::min(before + 1, TScriptErrorLog::kKeptBeforeAppend + 1));
  EXPECT_NE(entries.back().message.find("editor analysis failed"), std::string::npos);
  EXPECT_EQ(entries.back().hookName, "");  // the hook name is the main thread's
  // Although a debugger session is running, an error on another thread must not stop the game.
  EXPECT_TRUE(Messages("LSTA", 0, 100).empty());
}

TEST_F(ScriptErrors, OtherThreadsLogWhileTheGameIsStopped) {
  testsupport::TLogCapture log;
  gEditorChannel.Install(debugger_.get());
  std::promise<bool> loggedAtOnce;
  // Runs while the game is stopped. It must run exactly once: the promise takes a single value,
  // and the get() after the run waits for it.
  atStop_ = [&] {
    // The async policy forces a real second thread; a deferred task would run on the stopped
    // thread itself and prove nothing.
    auto logging = std::async(std::launch::async, [&] {
      LogMessage(kLogWarning, L"%s", L"a line from the sound thread");
      return log.Bytes().find("a line from the sound thread") != std::string::npos;
    });
    // If the time runs out, "ended" is false and logging.get() is skipped, so the verdict is set
    // without waiting for the result.
    const bool ended = logging.wait_for(std::chrono::milliseconds(testsupport::ScaledMs(5000))) == std::future_status::ready;
    loggedAtOnce.set_value(ended && logging.get());
  };
  Start({{"LSET", "(8,12);2;"}});
  ASSERT_TRUE(Run("local a = 1\nlocal b = 2\n", "(8,12)"));
  gEditorChannel.Install(nullptr);
  EXPECT_TRUE(loggedAtOnce.get_future().get());
  bool sent = false;
  // The line may reach the editor some time after the run, so the messages are polled every 5 ms
  // until it appears or the scaled two seconds are over.
  for (TStopWatch watch; !sent && watch.Time() < testsupport::ScaledMs(2000); SleepMs(5))
    for (const std::string& line : Messages("LOGM")) sent = sent || line.find("a line from the sound thread") != std::string::npos;
  EXPECT_TRUE(sent);
}

}  // namespace
