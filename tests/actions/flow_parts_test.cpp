// The flow, value and action-control parts one by one.
#include <gtest/gtest.h>

#include <climits>

#include "base/log.h"
#include "tests/actions/action_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::ActionFixture;

class FlowParts : public ActionFixture, public ::testing::Test {};

TEST_F(FlowParts, SetValueOperations) {
  struct Case {
    int32_t operation, a, b, expected;
  };
  // Operation 0 sets, 1 adds, 2 subtracts, 3 multiplies and 4 divides; 9 leaves the value alone.
  // Division cuts toward zero, so -7 / 2 gives -3, and a zero divisor gives 0. Overflow wraps in
  // 32 bits: INT_MAX + 1 is INT_MIN, INT_MAX * 2 is -2, and INT_MIN / -1 stays INT_MIN.
  const Case cases[] = {
      {0, 5, 9, 9},   {1, 5, 9, 14},   {2, 5, 9, -4},  {3, 5, 9, 45},       {4, -7, 2, -3},
      {4, 7, 0, 0},   {9, 5, 9, 5},    {1, INT_MAX, 1, INT_MIN},           {4, INT_MIN, -1, INT_MIN},
      {3, INT_MAX, 2, -2},
  };
  for (const Case& c : cases) {
    TQelObjRef target = Value("Target", c.a);
    actions.AddAction(Action("Set", {{acSetValue, c.operation, c.b, 0, target}}));
    Frame(10);
    EXPECT_EQ(target.GetInt(fValueInt), c.expected) << c.operation << " " << c.a << " " << c.b;
  }
}

TEST_F(FlowParts, SetValueFromAnotherValueAndAnEmptyTarget) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogWarning);
  TQelObjRef target = Value("Target", 2);
  const TQelObjRef operand = Value("Operand", 40);
  // The linked operand's 40 is used instead of the part's own 0: 2 + 40 = 42. The second part has
  // no target and must log a warning.
  actions.AddAction(Action("Set", {{acSetValue, 1, 0, 0, target, operand}, {acSetValue, 0, 1}}));
  Frame(10);
  EXPECT_EQ(target.GetInt(fValueInt), 42);
  EXPECT_NE(log.Bytes().find("in 'Set value' action part of action 'Set' (data id: "), std::string::npos);
}

TEST_F(FlowParts, IfValueOperators) {
  struct Case {
    int32_t op, a, b;
    bool holds;
  };
  // Equal operands tell the close operators apart: 2 and 4 hold for 4 and 4, while 3 and 5 do not.
  // The numbers 6 and -1 lie outside the known operators, and the block is entered.
  const Case cases[] = {{0, 3, 3, true}, {0, 3, 4, false}, {1, 3, 4, true},  {2, 4, 4, true}, {3, 4, 4, false},
                        {4, 4, 4, true}, {5, 4, 4, false}, {5, 5, 4, true},  {6, 1, 9, true}, {-1, 1, 9, true}};
  for (const Case& c : cases) {
    const TQelObjRef a = Value("A", c.a);
    TQelObjRef result = Value("Result", 0);
    actions.AddAction(Action("If", {{acIfValue, c.op, c.b, 0, a}, {acSetValue, 0, 1, 0, result}, {acEndif}}));
    Frame(10);
    EXPECT_EQ(result.GetInt(fValueInt), c.holds ? 1 : 0) << c.op << " " << c.a << " " << c.b;
  }
}

TEST_F(FlowParts, GotoTargets) {
  struct Case {
    // With absolute 1 the number counts parts from 1: 3 lands on the last part, giving 1 + 10 =
    // 11, while 0 and 4 lie outside and end the action. With absolute 0 it counts from the jump
    // itself: 1 is the next part, and -5 lies before the first and ends the action.
    int32_t absolute, number;
    int32_t expected;  // the counter after one frame; -1 when the jump ends the action
  };
  // Parts: 0 Counter += 1, 1 the jump, 2 Counter += 10.
  for (const Case& c : {Case{1, 3, 11}, Case{1, 0, -1}, Case{1, 4, -1}, Case{0, 1, 11}, Case{0, -5, -1}}) {
    TQelObjRef counter = Value("Counter", 0);
    TGAction* action = actions.AddAction(Action("Jump", {{acSetValue, 1, 1, 0, counter}, {acGoto, c.absolute, c.number},
                                                 {acSetValue, 1, 10, 0, counter}}));
    // RunActions instead of Frame, so the finished action is still there to be read; DeleteActions
    // below removes it.
    actions.RunActions(10, false);
    EXPECT_TRUE(action->finished);
    EXPECT_EQ(counter.GetInt(fValueInt), c.expected == -1 ? 1 : c.expected) << c.absolute << " " << c.number;
    if (c.expected == -1) {
      EXPECT_EQ(action->GetInt(fActionActionPartIndex), -1);
    }
    actions.DeleteActions();
  }
}

TEST_F(FlowParts, PauseUnitsAndTheFirstFrame) {
  struct Case {
    int32_t duration, unit, frameMs, frames;  // frames until the part after the pause runs
  };
  // The frame that starts a pause counts no time, and the pause ends once the time is greater than
  // its length. 25 ms in frames of 10 goes start, 10, 20, 30: frame 4. Unit 1 is seconds: 500,
  // 1000, 1500 also needs frame 4, as 1000 is not enough. Unit 2 is minutes. Even a pause of 0
  // takes a second frame.
  for (const Case& c : {Case{0, 0, 10, 2}, Case{25, 0, 10, 4}, Case{1, 1, 500, 4}, Case{1, 2, 30000, 4}}) {
    TQelObjRef done = Value("Done", 0);
    actions.AddAction(Action("Pause", {{acMakePause, c.duration, c.unit}, {acSetValue, 0, 1, 0, done}}));
    int frames = 0;
    while (done.GetInt(fValueInt) == 0 && frames < 10) {
      Frame(c.frameMs);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.duration << " " << c.unit;
    actions.ClearActions();
  }
  TQelObjRef length = Value("Length", 15);
  TQelObjRef done = Value("Done", 0);
  actions.AddAction(Action("Linked", {{acMakePause, 999, 0, 0, length}, {acSetValue, 0, 1, 0, done}}));
  Frame(10);
  Frame(10);
  EXPECT_EQ(done.GetInt(fValueInt), 0);
  Frame(10);  // 20 ms > 15
  EXPECT_EQ(done.GetInt(fValueInt), 1);
}

TEST_F(FlowParts, RandomValuesStayInTheirBounds) {
  TQelObjRef value = Value("Random", 0);
  const int32_t bounds[][2] = {{3, 3}, {-2, 2}, {5, 4}, {10, 1}, {INT_MIN, INT_MAX}};  // the last spans 2^32
  for (const auto& [low, high] : bounds) {
    for (int i = 0; i < 50; ++i) {
      actions.AddAction(Action("Roll", {{acSetRandomValue, low, high, 0, value}}));
      Frame(10);
      const int32_t got = value.GetInt(fValueInt);
      // The difference got - low is taken just for reversed bounds, as it could overflow for
      // INT_MIN to INT_MAX. With {5, 4} the result is low itself. With {10, 1} it must be less
      // than 9 away from 10, so 2 to 18 pass.
      if (high >= low) {
        EXPECT_GE(got, low);
        EXPECT_LE(got, high);
      } else if (high == low - 1) {
        EXPECT_EQ(got, low);
      } else {
        EXPECT_LT(std::abs(got - low), low - high);  // a negative span acts by its size
      }
    }
  }
}

TEST_F(FlowParts, ConditionsSetTestAndToggle) {
  TQelObjRef flag = Condition("Flag", false);
  TQelObjRef hits = Value("Hits", 0);
  actions.AddAction(Action("Cond", {
      {acSetCondition, 0, 0, 0, flag},                                            // true
      {acIfCondition, 0, 0, 0, flag}, {acSetValue, 1, 1, 0, hits}, {acEndif},      // +1
      {acSetCondition, 2, 0, 0, flag},                                            // toggled: false
      {acIfCondition, 1, 0, 0, flag}, {acSetValue, 1, 10, 0, hits}, {acEndif},     // +10
      {acSetCondition, 7, 0, 0, flag},                                            // acts as false
      {acIfCondition, 0, 0, 0, flag}, {acSetValue, 1, 100, 0, hits}, {acEndif},
  }));
  Frame(10);
  // Each block adds its own decimal digit, so 11 shows that the first two ran and the last did
  // not.
  EXPECT_EQ(hits.GetInt(fValueInt), 11);
  EXPECT_FALSE(flag.GetBool(fConditionValue));
}

TEST_F(FlowParts, WaitOnValues) {
  struct Case {
    int32_t mode, start, target, next;  // waits while start, goes on once the value is next
  };
  // Mode 0 waits for a change from the starting value; 5 to 6 ends it though the target is 0. The
  // others compare with the target, and the cases sit on its edge: with target 3, mode 3 ends at 3
  // itself, while mode 4 still waits at 3 and ends at 2.
  for (const Case& c : {Case{0, 5, 0, 6}, Case{1, 1, 3, 3}, Case{2, 3, 3, 4}, Case{3, 5, 3, 3}, Case{4, 3, 3, 2},
                        Case{5, 1, 3, 3}, Case{6, 3, 3, 4}}) {
    TQelObjRef value = Value("Watched", c.start);
    TQelObjRef done = Value("Done", 0);
    actions.AddAction(Action("Wait", {{acWaitonValueChanged, c.mode, c.target, 0, value}, {acSetValue, 0, 1, 0, done}}));
    Frame(10);
    Frame(10);
    EXPECT_EQ(done.GetInt(fValueInt), 0) << c.mode;
    value.SetInt(fValueInt, c.next, smAlways);
    Frame(10);
    EXPECT_EQ(done.GetInt(fValueInt), 1) << c.mode;
    actions.ClearActions();
  }
}

TEST_F(FlowParts, WaitOnConditionsAndSkipModeGoesOn) {
  for (int32_t mode : {0, 1, 2}) {
    // The flag starts in the state that keeps the mode waiting: mode 0 waits for false, mode 1 for
    // true, and mode 2 for a change, here from true.
    TQelObjRef flag = Condition("Flag", mode != 1);
    TQelObjRef done = Value("Done", 0);
    TGAction* action = actions.AddAction(Action("Wait", {{acWaitonConditionChanged, mode, 0, 0, flag},
                                                 {acSetValue, 0, 1, 0, done}}));
    Frame(10);
    EXPECT_EQ(done.GetInt(fValueInt), 0) << mode;
    flag.SetBool(fConditionValue, mode == 1, smAlways);
    actions.RunActions(10, false);
    EXPECT_EQ(done.GetInt(fValueInt), 1) << mode;
    EXPECT_FALSE(action->GetBool(fActionActionPartStarted));
    actions.ClearActions();
  }
  TQelObjRef flag = Condition("Flag", true);
  TQelObjRef done = Value("Done", 0);
  TGAction* action = actions.AddAction(Action("Skip", {{acWaitonConditionChanged, 2, 0, 0, flag}, {acSetValue, 0, 1, 0, done}}));
  // Nothing changes the flag and no time passes, yet the skip pass must go past the wait and leave
  // no started mark.
  actions.RunActions(0, true);
  EXPECT_EQ(done.GetInt(fValueInt), 1);
  EXPECT_FALSE(action->GetBool(fActionActionPartStarted));
}

// Call and wait: the caller goes on one frame after the called action ended; a second start
// of a running action waits for that instance.
TEST_F(FlowParts, CallAndWaitForAnotherAction) {
  TQelObjRef done = Value("Done", 0);
  game.SetBool(fGameExecuteCalledActionImmediately, false, smAlways);
  const TQelObjRef called = Action("Called", {{acMakePause, 15}});
  // The called action already runs when the caller asks for it, so the call must attach to this
  // instance. A count of 3 would mean that a second one was started.
  actions.AddAction(called);
  actions.AddAction(Action("Caller", {{acCallExitAction, 0, 0, 1, called}, {acSetValue, 0, 1, 0, done}}));
  ASSERT_EQ(actions.GetActiveActions().size(), 2u);
  int frames = 0;
  while (done.GetInt(fValueInt) == 0 && frames < 10) {
    Frame(10);
    ++frames;
    EXPECT_EQ(actions.GetActiveActions().size(), frames < 3 ? 2u : frames == 3 ? 1u : 0u) << frames;
  }
  EXPECT_EQ(frames, 4);  // called: starts, 10, 20 > 15 ends in frame 3; the caller sees it in 4
}

TEST_F(FlowParts, StopAnotherActionAndCallImmediately) {
  TQelObjRef counter = Value("Counter", 0);
  const TQelObjRef looping = Action("Looping", {{acMakePause, 1000}});
  TGAction* victim = actions.AddAction(looping);
  const TQelObjRef called = Action("Called", {{acSetValue, 1, 1, 0, counter}});
  // With this switch the called action runs inside the call. The counter is then 1 at the test
  // that follows, and 1 + 10 = 11; if the call were put off, the test would fail and 10 would not
  // be added.
  game.SetBool(fGameExecuteCalledActionImmediately, true, smAlways);
  actions.AddAction(Action("Control", {{acCallExitAction, 1, 0, 0, looping},
                               {acCallExitAction, 0, 0, 0, called},
                               {acIfValue, 0, 1, 0, counter}, {acSetValue, 1, 10, 0, counter}, {acEndif},
                               {acCallExitAction, 0, 0, 0, TQelObjRef()}}));  // empty: refused, goes on
  actions.RunActions(10, false);
  EXPECT_TRUE(victim->finished);
  EXPECT_EQ(counter.GetInt(fValueInt), 11);  // ran before the test that follows the call
}

TEST_F(FlowParts, CutsceneBeginAndEnd) {
  TGAction* action = actions.AddAction(Action("Cut", {{acBeginEndCutscene, 0}, {acMakePause, 50}, {acBeginEndCutscene, 1}}));
  Frame(10);
  EXPECT_TRUE(game.GetBool(fGameHideCursor));
  EXPECT_TRUE(game.GetBool(fGameHideInterfaces));
  EXPECT_TRUE(game.GetLink(fGameCutsceneAction) == *action);
  // Six frames are just enough: the first frame started the pause, and its time must pass 50 ms,
  // which 60 does and 50 does not.
  for (int i = 0; i < 6; ++i) Frame(10);
  EXPECT_FALSE(game.GetBool(fGameHideCursor));
  EXPECT_TRUE(game.GetLink(fGameCutsceneAction).IsNull());
}

TEST_F(FlowParts, CutsceneEndInSkipModeStopsBeforeTheRest) {
  struct Case {
    bool partsFollow;
    bool finishedInTheSkip;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    TQelObjRef counter = Value("Counter", 0);
    std::vector<actiontest::TPartSpec> parts = {{acBeginEndCutscene, 0}, {acMakePause, 5000}, {acBeginEndCutscene, 1}};
    if (c.partsFollow) parts.push_back({acSetValue, 1, 1, 0, counter});
    TGAction* action = actions.AddAction(Action("Skip", parts));
    // The skip passes the 5000 ms pause but stops at the end of the cutscene. A part after it
    // waits for the next normal run, so the counter is 0 here and 1 after that; with nothing after
    // it the action finishes in the skip.
    actions.RunActions(0, true);
    EXPECT_EQ(action->finished, c.finishedInTheSkip);
    EXPECT_EQ(counter.GetInt(fValueInt), 0);
    actions.RunActions(10, false);
    EXPECT_EQ(counter.GetInt(fValueInt), c.partsFollow ? 1 : 0);
    actions.ClearActions();
  }
}

TEST_F(FlowParts, TweenValueAddsALinearObjectTween) {
  TQelObjRef speed = Value("Speed", 0);
  speed.SetFloat(fValueFloat, 10, smAlways);
  TQelObjRef goal = Value("Goal", 0);
  goal.SetFloat(fValueFloat, 30, smAlways);
  // Speed goes from 10 to 30 in 100 ms, so it is 20 after 50 ms. The second part has no value to
  // move and must add no tween.
  actions.AddAction(Action("Tween", {{acTweenValue, 0, 100, 0, speed, goal}, {acTweenValue, 0, 100}}));
  Frame(10);
  ASSERT_EQ(tweens.Count(), 1u);
  tweens.Update(50);
  EXPECT_FLOAT_EQ(speed.GetFloat(fValueFloat), 20);
  actions.AddAction(Action("Retarget", {{acTweenValue, 0, 100, 0, speed}}));  // Int as target, replaces
  Frame(10);
  ASSERT_EQ(tweens.Count(), 1u);
  tweens.Update(100);
  EXPECT_FLOAT_EQ(speed.GetFloat(fValueFloat), 0);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(FlowParts, LuaPartsSeeTheActionAndItsScript) {
  TQelObjRef script = db.CreateObject(eScripts, TQelObjRef(), -1, false);
  script.Get()->SetString(fScriptScript, L"fromScript = currentAction:getName()<br/>lines = 2", smAlways);
  TQelObjRef result = Value("Result", 0);
  // The part with no script and the failing one at the end must not stop the action. Result stays
  // 1 because the false condition skips the block that would set 2.
  actions.AddAction(Action("Lua", {{acCallScript, 0, 0, 0, script},
                           {acCallScript},
                           {acIfLua, 0, 0, 0, {}, {}, L"return fromScript == 'Lua' and lines == 2"},
                           {acSetValue, 0, 1, 0, result},
                           {acEndif},
                           {acIfLua, 0, 0, 0, {}, {}, L"return false"},
                           {acSetValue, 0, 2, 0, result},
                           {acEndif},
                           {acExecuteScript, 0, 0, 0, {}, {}, L"error('part fails')"}}));
  Frame(10);
  EXPECT_EQ(result.GetInt(fValueInt), 1);
  EXPECT_TRUE(actions.GetActiveActions().empty());
  lua_getglobal(L, "currentAction");
  EXPECT_FALSE(lua_isnil(L, -1));  // the empty object, not the action
  lua_pop(L, 1);
  // Script parts that fail or return a value must leave the Lua stack as they found it, or it
  // would grow with further runs.
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
