// The script hook and draw-function registries with counting stand-in callables: references
// taken and released, layers, removal during a run and failing calls.
#include "lua/script_registries.h"

#include "data/qelobjref.h"
#include "tests/lua/counted_callables.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using scripttest::CountedDrawFunction;
using scripttest::CountedPartHook;

// Registers counting callables with the hook and draw-function registries, runs them through Ask
// and Frame, and compares reference counts, answers and the order of calls. The registries are
// reached through global accessors and outlast a single test, so the destructor empties them while
// the callables they point to are still alive. Draw functions append their name to the shared
// trace, which Frame clears first and returns after running the layers. The guard depth is reset
// before and after each test, so that a failing call in one cannot influence the next.
class ScriptRegistries : public ::testing::Test {
protected:
  ScriptRegistries() { ResetScriptGuard(); }
  ~ScriptRegistries() override {
    ClearScriptRegistries();
    ResetScriptGuard();
  }
  /// One frame of the three layers in draw order.
  std::vector<std::string> Frame() {
    trace.clear();
    for (int32_t layer : {-1, 0, 1}) ScriptDrawFunctions().Run(layer);
    return trace;
  }

  std::vector<std::string> trace;
  // Outlive the registries' hold on them, which the destructor lets go.
  std::deque<CountedPartHook> hooks;
  // A deque keeps references to its elements valid when more are added at the end. The tests and
  // the registries hold such references, which a growing vector would break.
  std::deque<CountedDrawFunction> draws;
};

TEST_F(ScriptRegistries, ReplacingAHookReleasesTheOldOneOnceAndNullRemovesIt) {
  CountedPartHook& first = hooks.emplace_back();
  CountedPartHook& second = hooks.emplace_back();
  // From here on the name means the registry and hides the fixture's deque, so the callables have
  // to be created above.
  TScriptActionPartHooks& hooks = ScriptActionPartHooks();
  hooks.Register(50, nullptr);  // nothing to remove
  EXPECT_FALSE(hooks.Has(50));
  hooks.Register(50, &first);
  hooks.Register(50, &second);
  EXPECT_EQ(first.references, 0);
  EXPECT_EQ(second.references, 1);
  hooks.Register(50, &second);  // the same again keeps one reference
  EXPECT_EQ(second.references, 1);
  hooks.Register(50, nullptr);
  EXPECT_EQ(second.references, 0);
  // An empty optional means that no hook is registered, as distinct from false, the answer of a
  // hook that declined.
  EXPECT_FALSE(hooks.Ask(50, TQelObjRef()).has_value());
}

TEST_F(ScriptRegistries, AHookAnswersWhetherItTookThePartAndAFailureCountsAsNot) {
  CountedPartHook& takes = hooks.emplace_back(true);
  CountedPartHook& declines = hooks.emplace_back(false);
  CountedPartHook& fails = hooks.emplace_back(true);
  // This hook is set up to answer true, so the false expected below can only come from the
  // failure.
  fails.fails = true;
  TScriptActionPartHooks& hooks = ScriptActionPartHooks();
  hooks.Register(1, &takes);
  hooks.Register(2, &declines);
  hooks.Register(3, &fails);
  EXPECT_EQ(hooks.Ask(1, TQelObjRef()), std::optional<bool>(true));
  EXPECT_EQ(hooks.Ask(2, TQelObjRef()), std::optional<bool>(false));
  EXPECT_EQ(hooks.Ask(3, TQelObjRef()), std::optional<bool>(false));
  // The depth is back at -1, its value outside a call, even though the last call failed.
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_EQ(fails.calls, 1);
  EXPECT_EQ(takes.references, 1);  // the call's own reference is given back
}

TEST_F(ScriptRegistries, AHookThatUnregistersItselfLivesUntilItsCallReturns) {
  CountedPartHook& hook = hooks.emplace_back(true);
  // Starts at a value no count can have, so a body that never ran would be noticed.
  int referencesDuringCall = -1;
  hook.body = [&] {
    ScriptActionPartHooks().Register(9, nullptr);
    // The registry has already let go here, so the one reference left is the one Ask holds for the
    // length of the call. Without it the hook could be destroyed while it is running.
    referencesDuringCall = hook.references;
  };
  ScriptActionPartHooks().Register(9, &hook);
  EXPECT_EQ(ScriptActionPartHooks().Ask(9, TQelObjRef()), std::optional<bool>(true));
  EXPECT_EQ(referencesDuringCall, 1);
  EXPECT_EQ(hook.references, 0);
  EXPECT_FALSE(ScriptActionPartHooks().Has(9));
}

TEST_F(ScriptRegistries, BadLayersAndNullStoreNothingAndEachLayerHoldsACallableOnce) {
  CountedDrawFunction& draw = draws.emplace_back("draw", &trace);
  TScriptDrawFunctions& functions = ScriptDrawFunctions();
  for (int32_t layer : {2, -2, 5}) EXPECT_FALSE(functions.Add(&draw, layer)) << layer;
  EXPECT_FALSE(functions.Add(nullptr, 0));
  EXPECT_EQ(draw.references, 0);
  EXPECT_TRUE(functions.Add(&draw, 0));
  // Adding it again to the same layer reports success but stores nothing new, as the single entry
  // in the frame shows.
  EXPECT_TRUE(functions.Add(&draw, 0));
  EXPECT_EQ(Frame(), std::vector<std::string>{"draw"});
  EXPECT_TRUE(functions.Add(&draw, 1));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"draw", "draw"}));
  // One reference per layer that lists it: layers 0 and 1 make two, and the repeated Add on layer
  // 0 took none.
  EXPECT_EQ(draw.references, 2);
}

TEST_F(ScriptRegistries, RemovingACallableTakesItFromEveryLayer) {
  CountedDrawFunction& draw = draws.emplace_back("draw", &trace);
  CountedDrawFunction& other = draws.emplace_back("other", &trace);
  for (int32_t layer : {-1, 0, 1}) ScriptDrawFunctions().Add(&draw, layer);
  ScriptDrawFunctions().Add(&other, 0);
  ScriptDrawFunctions().Remove(&draw);
  // A single Remove gives back all three references, one for each layer.
  EXPECT_EQ(draw.references, 0);
  EXPECT_EQ(Frame(), std::vector<std::string>{"other"});
  ScriptDrawFunctions().Remove(&draw);  // no longer listed: nothing changes
  EXPECT_EQ(other.references, 1);
}

// The argument-less removal during its own call: gone from all layers from the next frame on,
// while the callables after it in this frame still run.
TEST_F(ScriptRegistries, ADrawFunctionThatRemovesItselfLeavesEveryLayerFromTheNextFrame) {
  CountedDrawFunction& before = draws.emplace_back("before", &trace);
  CountedDrawFunction& goes = draws.emplace_back("goes", &trace);
  CountedDrawFunction& after = draws.emplace_back("after", &trace);
  CountedDrawFunction& last = draws.emplace_back("last", &trace);
  // RemoveCurrent takes no argument; the registry itself knows which callable is running.
  goes.body = [] { ScriptDrawFunctions().RemoveCurrent(); };
  ScriptDrawFunctions().Add(&before, 0);
  ScriptDrawFunctions().Add(&goes, 0);
  ScriptDrawFunctions().Add(&after, 0);
  ScriptDrawFunctions().Add(&goes, 1);
  ScriptDrawFunctions().Add(&last, 1);
  // "goes" appears once although it is on two layers: removing itself on layer 0 also keeps it
  // from running on layer 1 later in this frame. "after" moves up a place during the run and is
  // still called.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"before", "goes", "after", "last"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"before", "after", "last"}));
  EXPECT_EQ(goes.references, 0);
  ScriptDrawFunctions().RemoveCurrent();  // outside a call there is no current one
  EXPECT_EQ(Frame(), (std::vector<std::string>{"before", "after", "last"}));
}

TEST_F(ScriptRegistries, ADrawFunctionRemovingItselfAndAnEarlierOneSkipsNoneAfterIt) {
  CountedDrawFunction& first = draws.emplace_back("first", &trace);
  CountedDrawFunction& second = draws.emplace_back("second", &trace);
  CountedDrawFunction& third = draws.emplace_back("third", &trace);
  // While the entry at index 1 runs, indexes 0 and 1 both disappear and "third" slides from 2 to
  // 0. The running position has to move back by two, or "third" would be missed in this frame.
  second.body = [&] {
    ScriptDrawFunctions().Remove(&first);
    ScriptDrawFunctions().RemoveCurrent();
  };
  for (CountedDrawFunction* each : {&first, &second, &third}) ScriptDrawFunctions().Add(each, 0);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(Frame(), std::vector<std::string>{"third"});
}

TEST_F(ScriptRegistries, AFailingDrawFunctionLetsTheOthersDraw) {
  CountedDrawFunction& broken = draws.emplace_back("broken", &trace);
  CountedDrawFunction& next = draws.emplace_back("next", &trace);
  broken.fails = true;
  ScriptDrawFunctions().Add(&broken, -1);
  ScriptDrawFunctions().Add(&next, -1);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"broken", "next"}));
  // A failure does not unregister the function; it is called again in the next frame and keeps its
  // reference.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"broken", "next"}));
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_EQ(broken.references, 1);
}

TEST_F(ScriptRegistries, ClearingReleasesEveryHookAndDrawFunction) {
  CountedDrawFunction& draw = draws.emplace_back();
  CountedPartHook& hook = hooks.emplace_back();
  ScriptDrawFunctions().Add(&draw, -1);
  // On two layers the function holds two references, and clearing has to release both.
  ScriptDrawFunctions().Add(&draw, 1);
  ScriptActionPartHooks().Register(4, &hook);
  ClearScriptRegistries();
  EXPECT_EQ(draw.references, 0);
  EXPECT_EQ(hook.references, 0);
  EXPECT_EQ(ScriptDrawFunctions().Count(1), 0u);
  EXPECT_FALSE(ScriptActionPartHooks().Has(4));
}

}  // namespace
