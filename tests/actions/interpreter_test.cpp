// The interpreter on whole fixture actions: blocks, jumps, pauses, plug-ins, hooks, the guard.
#include "actions/interpreter.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "base/log.h"
#include "tests/actions/action_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

using actiontest::ActionFixture;
using actiontest::TPartSpec;

class Interpreter : public ActionFixture, public ::testing::Test {
protected:
  /// The index each running action stands on after every frame, and the finished ones.
  std::string RunFrames(int frames, int32_t frameMs) {
    std::ostringstream trace;
    for (int frame = 1; frame <= frames && !actions.GetActiveActions().empty(); ++frame) {
      actions.RunActions(frameMs, false);
      trace << "frame " << frame << ":";
      for (TGAction* action : actions.GetActiveActions())
        trace << ' ' << action->GetName().CStr() << '@' << action->GetInt(fActionActionPartIndex)
              << (action->finished ? " finished" : "");
      trace << '\n';
      actions.DeleteActions();
    }
    return trace.str();
  }
  static std::string WithoutTimes(const std::string& log) {
    return std::regex_replace(log, std::regex("^\\d+:\\d\\d:\\d\\d\\.\\d\\d\\d: ", std::regex::multiline), "");
  }
  static std::string Golden(const char* name) {
    return testsupport::ReadFileBytes(testsupport::SourceDir() + "/tests/actions/golden/" + name);
  }
};

// Nested blocks with an else-if chain, a counting loop through a pause, a plug-in that holds
// its part for three frames, Lua parts, a disabled part, an unknown code and a link to a
// deleted value; beside it a loop that never pauses trips the guard once and the other goes on.
TEST_F(Interpreter, FixtureActionsFollowTheGoldenTraceAndLog) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetActionTrace(true);
  const TQelObjRef counter = Value("Counter", 7);
  TQelObjRef gone = Value("Gone", 3);
  const TQelObjRef flag = Condition("Flag", true);
  Plugin(7, "function(active, part) holds = (holds or 0) + 1; return holds <= 3 end");
  const TQelObjRef flow = Action("Flow", {
      {acSetValue, 0, 0, 0, counter},         // 0: Counter := 0
      {acIfValue, 0, 0, 0, counter},          // 1: if Counter = 0
      {acIfValue, 0, 5, 0, counter},          // 2:   if Counter = 5 (false)
      {acSetValue, 0, 100, 0, counter},       // 3:     skipped
      {acIfValue, 0, 0, 1, counter},          // 4:   else if Counter = 0 (true)
      {acSetValue, 1, 1, 0, counter},         // 5:     Counter += 1
      {acElse},                               // 6:   else
      {acSetValue, 0, 200, 0, counter},       // 7:     skipped
      {acEndif},                              // 8:   end
      {acElse},                               // 9: else
      {acSetValue, 0, 300, 0, counter},       // 10:  skipped
      {acEndif},                              // 11: end
      {acMakePause, 20},                      // 12: 20 ms
      {acSetValue, 1, 1, 0, counter},         // 13: Counter += 1
      {acIfValue, 3, 4, 0, counter},          // 14: if Counter < 4
      {acGoto, 0, -2},                        // 15:   back to 13
      {acEndif},                              // 16: end
      {7},                                    // 17: plug-in, three frames
      {acIfCondition, 0, 0, 0, flag},         // 18: if Flag
      {acExecuteScript, 0, 0, 0, {}, {}, L"seen = currentAction:getName()"},
      {acEndif},                              // 20: end
      {acIfLua, 0, 0, 0, {}, {}, L"return seen == 'Flow'"},  // 21
      {acIfLua, 0, 0, 0, {}, {}, L"return 42"},               // 22: no boolean: enters
      {acSetValue, 1, 0, 0, counter, gone},   // 23: Counter += Gone (deleted: 0)
      {acEndif},                              // 24
      {acEndif},                              // 25
      {acExitAction, 0, 0, 0, {}, {}, {}, true},  // 26: disabled
      {999},                                  // 27: no such code
  });
  gone.DeleteObject();
  actions.AddAction(flow);
  actions.AddAction(Action("Loop", {{acSetValue}, {acGoto, 0, 0}}));
  const std::string trace = RunFrames(20, 10);
  EXPECT_EQ(TQelObjRef(counter).GetInt(fValueInt), 4);
  EXPECT_EQ(trace, Golden("fixture_trace.txt"));
  EXPECT_EQ(WithoutTimes(log.Bytes()), Golden("fixture_messages.log"));
}

TEST_F(Interpreter, AnActionWithoutPartsEndsInItsFirstStep) {
  TGAction* action = actions.AddAction(Action("Empty", {}));
  actions.RunActions(10, false);
  EXPECT_TRUE(action->finished);
}

// A false outer condition skips an inner whole block with its else; a disabled end closes nothing.
TEST_F(Interpreter, BlocksNestAndDisabledEndsDoNotClose) {
  TQelObjRef counter = Value("Counter", 1);
  actions.AddAction(Action("Nested", {
      {acIfValue, 0, 0, 0, counter},      // false
      {acIfValue, 0, 1, 0, counter},      //   inner
      {acElse},
      {acSetValue, 0, 50, 0, counter},
      {acEndif, 0, 0, 0, {}, {}, {}, true},  // disabled: no end
      {acEndif},                          //   inner end
      {acSetValue, 0, 60, 0, counter},    //   still in the outer block
      {acEndif},
      {acSetValue, 1, 10, 0, counter},
  }));
  Frame(10);
  EXPECT_EQ(counter.GetInt(fValueInt), 11);
}

TEST_F(Interpreter, ElseIfChains) {
  struct Case {
    int32_t start;
    int32_t expected;
  };
  for (const Case& c : {Case{1, 10}, Case{2, 20}, Case{3, 30}}) {
    TQelObjRef value = Value("V", c.start);
    TQelObjRef result = Value("R", 0);
    actions.AddAction(Action("Chain", {
        {acIfValue, 0, 1, 0, value},
        {acSetValue, 0, 10, 0, result},
        {acIfValue, 0, 2, 1, value},
        {acSetValue, 0, 20, 0, result},
        {acElse},
        {acSetValue, 0, 30, 0, result},
        {acEndif},
        {acSetValue, 1, 1, 0, value},
    }));
    Frame(10);
    EXPECT_EQ(result.GetInt(fValueInt), c.expected) << c.start;
    EXPECT_EQ(value.GetInt(fValueInt), c.start + 1) << c.start;
  }
}

TEST_F(Interpreter, LuaHookTakesPartsOverAndPluginErrorsGoOn) {
  TQelObjRef counter = Value("Counter", 0);
  luaL_dostring(L, "function skipSet(part) return part:getName() == 'skip' end");
  SetActionPartHook(acSetValue, "skipSet");
  Plugin(8, "function() error('broken plug-in') end");
  TQelObjRef data = Action("Hooked", {{acSetValue, 1, 1, 0, counter}, {acSetValue, 1, 2, 0, counter}, {8}});
  TQelObjList parts;
  data.GetLinkList(fActionActionParts, kStoredOrder, parts);
  TQelObjRef(parts.Get(0)).SetName("skip");
  TGAction* action = actions.AddAction(data);
  actions.RunActions(10, false);
  EXPECT_EQ(counter.GetInt(fValueInt), 2);
  EXPECT_TRUE(action->finished);
  SetActionPartHook(acSetValue, "");
  TQelObjRef again = Action("Unhooked", {{acSetValue, 1, 1, 0, counter}});
  actions.AddAction(again);
  actions.RunActions(10, false);
  EXPECT_EQ(counter.GetInt(fValueInt), 3);
}

TEST_F(Interpreter, PausedAndSuspendedActionsDoNotRun) {
  TQelObjRef counter = Value("Counter", 0);
  TGAction* action = actions.AddAction(Action("Held", {{acSetValue, 1, 1, 0, counter}}));
  action->SetPaused(true);
  actions.RunActions(10, false);
  action->SetPaused(false);
  action->suspended = true;
  actions.RunActions(10, false);
  EXPECT_EQ(counter.GetInt(fValueInt), 0);
  action->Continue();
  actions.RunActions(10, false);
  EXPECT_EQ(counter.GetInt(fValueInt), 1);
}

TEST_F(Interpreter, AnOpenCutsceneIsClosedWhenItsActionEnds) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  actions.AddAction(Action("Scene", {{acBeginEndCutscene, 0}}));
  actions.RunActions(10, false);
  EXPECT_FALSE(game.GetBool(fGameHideCursor));
  EXPECT_FALSE(game.GetBool(fGameHideInterfaces));
  EXPECT_TRUE(game.GetLink(fGameCutsceneAction).IsNull());
  EXPECT_NE(log.Bytes().find("A cutscene was started in action \"Scene\""), std::string::npos);
}

}  // namespace
