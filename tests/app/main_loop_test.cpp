/*
 * Drives TGameControl::MainLoop frame by frame on a clock the test moves by hand, and checks frame
 * times, scrolling, scene fades, engine events, pausing, store clients, tweens, delayed calls and
 * quake offsets. The fixture opens a Lua state with logging handlers and two scenes; tests set
 * ticks_.now, run a frame and read the outcome from Lua globals, the scroll component or the
 * recording renderer. Tests of the TMainLoop stages alone call UpdateVariablesAndDelays or
 * UpdateQuake with an explicit number of milliseconds and leave the clock out.
 */
#include "app/main_loop.h"

#include "app/engine.h"
#include "base/easing.h"

#include "app/engine_events.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "frame_fakes.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "tests/platform/store/fake_store_clients.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace {

TEaseFunction Linear() { return GetEaseFunction(FindEaseIndex("LinearIn")); }

// Lua's side of the engine events: a handler that logs them and answers "Thread" with "Echo".
int PushFromLua(lua_State* L) {
  // The control comes from the closure's first upvalue, which the fixture's constructor binds, so
  // the function works only when registered with that one value.
  static_cast<TGameControl*>(lua_touserdata(L, lua_upvalueindex(1)))->GetEngineEvents().Push(L"Echo", L"");
  return 0;
}

constexpr const char* kHandlers = R"(
log = {}
function onEngineEvent(name, data)
  log[#log + 1] = name .. ":" .. data
  if name == "Thread" then pushEvent() end
end
function onFrame() frames = (frames or 0) + 1 end
)";

class MainLoopTest : public ::testing::Test {
protected:
  // InitLua has to come first, since the later steps use its state. The stack is emptied at the
  // end because tests read results by position.
  MainLoopTest() {
    InitLua(&control_.GetGame(), L"", L"", L"");
    lua_pushlightuserdata(GetLuaState(), &control_);
    lua_pushcclosure(GetLuaState(), PushFromLua, 1);
    lua_setglobal(GetLuaState(), "pushEvent");
    EXPECT_TRUE(RunLuaCode(kHandlers));
    lua_settop(GetLuaState(), 0);
    game_ = control_.GetGame().GetGameObjectRef();
    hall_ = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
    cellar_ = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
    control_.GetSceneControl()->SetCurrentSceneData(hall_);
  }
  ~MainLoopTest() override {
    // Delayed calls can hold references into the Lua registry, so the loop is emptied while the
    // state still exists.
    control_.GetMainLoop().Clear();
    CloseLua();
  }
  // Asks for the scene entity on each call, so that after a change of scene the values read are
  // those of the current one.
  RSceneScroll* Scroll() { return GetRegistry().Get<RSceneScroll>(control_.GetSceneControl()->GetSceneEntity()); }
  // Evaluates a Lua expression and empties the stack. A nil result reads as 0, so a counter that
  // was never set looks like one that never ran.
  int LuaInt(const char* expression) {
    RunLuaCode(std::string("return ") + expression);
    const int value = static_cast<int>(lua_tointeger(GetLuaState(), -1));
    lua_settop(GetLuaState(), 0);
    return value;
  }

  // The fake clock and renderer are declared before the engine and the control, so they exist
  // while those are built and are destroyed after them.
  FakeTicks ticks_;
  RecordingRenderer renderer_;
  TEngine engine_;
  TGameControl control_{engine_};
  TQelObjRef game_, hall_, cellar_;
};

// 200 frames of 20 ms but a stall of 300 ms (frame 60) and one of 299 ms (61); the view travels
// to x 2000 at GameScrollSpeed 1000; a change of scene with effect 3 over 400 ms from frame
// 120; an engine event from a second thread before frame 150, whose handler queues another.
TEST_F(MainLoopTest, TwoHundredFramesFollowTheClockTheScrollTheFadeAndTheEvents) {
  RSceneScroll* scroll = Scroll();
  *scroll = RSceneScroll{0, 0, 640, 480, 0, 0, 4000, 480, 4000, 480, false};
  game_.SetInt(fGameScrollSpeed, 1000, smAlways);
  // The field holds 1000 and the scroller takes pixels per millisecond, hence the factor: 1000 *
  // 0.001 = 1.
  control_.GetScroller().SetScrollSpeed(game_.GetInt(fGameScrollSpeed) * 0.001f);
  ASSERT_FLOAT_EQ(control_.GetScroller().GetScrollSpeed(), 1.0f);
  game_.SetBool(fGameSmoothScrolling, false, smAlways);
  game_.SetInt(fGameFadeEffect, 3, smAlways);
  game_.SetInt(fGameFadeDelay, 400, smAlways);
  control_.GetScroller().GetScrollMotion().character = control_.GetGame().CreateObject(eCharacters, game_, fGameCharacterLinks, false);
  game_.SetPoint(fGameScrollToPoint, TPoint(2000, 0), smAlways);
  game_.SetBool(fGameScrollTo, true, smAlways);
  control_.GetLuaHandlers().AddEngineEventHandler(L"onEngineEvent");

  std::map<int, std::string> record;
  int logged = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    // The two stalls sit on either side of a limit: a gap of 300 ms counts as a frame of only 50
    // ms, while one of 299 ms is taken in full. The golden lines show it as steps of 48 and 287
    // pixels, against 19.2 for an ordinary 20 ms.
    if (frame > 1) ticks_.now += frame == 60 ? 300 : frame == 61 ? 299 : 20;
    if (frame == 120) control_.GetSceneControl()->ChangeScene(cellar_, true, false);
    // Joining before MainLoop makes sure the event is in the queue when frame 150 runs, so the
    // test does not depend on thread timing.
    if (frame == 150) std::thread([this] { control_.GetEngineEvents().Push(L"Thread", L"hello"); }).join();
    // Reset each frame, so that a frame in which no fade is drawn is recorded as 0 instead of
    // repeating the last one.
    renderer_.fadeType = 0;
    control_.MainLoop();
    if (control_.GetSceneControl()->IsInTransition()) control_.GetSceneControl()->DrawTransition();
    // The log only grows, so the difference from the previous length is the number of events
    // handled in this frame.
    const int events = LuaInt("#log");
    char line[96];
    std::snprintf(line, sizeof line, "delta %d fade %d %.3f x %.1f events %d", control_.GetMainLoop().GetFrameTime(),
                  renderer_.fadeType, renderer_.fadeType ? renderer_.fadeT : 0.0f, Scroll()->scrollX, events - logged);
    logged = events;
    record[frame] = line;
  }
  // The new scene starts at the left edge of its own (empty) bounds.
  const std::map<int, std::string> golden = {
      {1, "delta 0 fade 0 0.000 x 0.0 events 0"},
      {2, "delta 20 fade 0 0.000 x 19.2 events 0"},
      {59, "delta 20 fade 0 0.000 x 1113.6 events 0"},
      {60, "delta 50 fade 0 0.000 x 1161.6 events 0"},
      {61, "delta 299 fade 0 0.000 x 1448.6 events 0"},
      {62, "delta 20 fade 0 0.000 x 1467.8 events 0"},
      {89, "delta 20 fade 0 0.000 x 1986.2 events 0"},
      {90, "delta 20 fade 0 0.000 x 2000.0 events 0"},
      {119, "delta 20 fade 0 0.000 x 2000.0 events 0"},
      {120, "delta 20 fade 2 0.000 x 2000.0 events 0"},
      {125, "delta 20 fade 2 0.500 x 2000.0 events 0"},
      {129, "delta 20 fade 2 0.900 x 2000.0 events 0"},
      {130, "delta 20 fade 2 1.000 x 0.0 events 0"},
      {131, "delta 20 fade 1 0.000 x 0.0 events 0"},
      {136, "delta 20 fade 1 0.500 x 0.0 events 0"},
      {141, "delta 20 fade 1 1.000 x 0.0 events 0"},
      {142, "delta 20 fade 0 0.000 x 0.0 events 0"},
      {149, "delta 20 fade 0 0.000 x 0.0 events 0"},
      {150, "delta 20 fade 0 0.000 x 0.0 events 1"},
      {151, "delta 20 fade 0 0.000 x 0.0 events 1"},
      {152, "delta 20 fade 0 0.000 x 0.0 events 0"},
      {200, "delta 20 fade 0 0.000 x 0.0 events 0"},
  };
  // The 400 ms delay is split into two halves of 200. Fade 2 runs from frame 120 to 130, where it
  // reaches 1 and the scene is swapped, then fade 1 runs from 131 to 141; five frames into either
  // half is 100 / 200 = 0.5. The event queued by the handler in frame 150 is handled in frame 151,
  // not in the same pass.
  for (const auto& [frame, line] : golden) EXPECT_EQ(record[frame], line) << "frame " << frame;
  EXPECT_FALSE(game_.GetBool(fGameScrollTo));
  EXPECT_EQ(game_.GetLink(fGameCurrentScene), cellar_);
  EXPECT_EQ(LuaInt("#log"), 2);
  RunLuaCode("return log[1] .. ',' .. log[2]");
  EXPECT_STREQ(lua_tostring(GetLuaState(), -1), "Thread:hello,Echo:");
}

TEST_F(MainLoopTest, PausingStopsTheGameButNotActionsEventsOrMainLoopHandlers) {
  // The first frame time is 0, as frame 1 of the test above shows. Taking it here lets each later
  // step count its full milliseconds.
  control_.GetMainLoop().NextFrameTime();
  control_.GetMainLoop().AddDelayedLuaString("delayed = 1", 0);
  control_.GetMainLoop().AddLuaTween(TTween(Linear(), false, false, 0, 10, 100), "tweened");
  control_.GetLuaHandlers().GetMainLoopHandlers().push_back("onFrame");
  control_.GetLuaHandlers().AddEngineEventHandler(L"onEngineEvent");
  struct Case {
    bool pauseUpdate, pauseMainLoops;
    int frames, delayed, events;
  };
  // Pausing the update holds back tweens and delayed calls; pausing the main loops holds back the
  // handlers run each frame; events arrive either way. The order matters, because the delayed
  // string was added once with no delay and is used up by the second case, the only one that
  // leaves the update running.
  const Case cases[] = {{true, false, 1, 0, 1}, {false, true, 0, 1, 1}, {true, true, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "update " << c.pauseUpdate << " main loops " << c.pauseMainLoops);
    RunLuaCode("frames = 0; delayed = 0; log = {}");
    engine_.pauseEngineUpdate = c.pauseUpdate;
    engine_.pauseMainLoops = c.pauseMainLoops;
    control_.GetEngineEvents().Push(L"Any", L"");
    ticks_.now += 20;
    control_.MainLoop();
    EXPECT_EQ(LuaInt("frames"), c.frames);
    EXPECT_EQ(LuaInt("delayed"), c.delayed);
    EXPECT_EQ(LuaInt("#log"), c.events);
  }
  engine_.pauseEngineUpdate = false;
  ticks_.now += 50;
  control_.MainLoop();
  // Only the unpaused frames moved it: 20 ms above and these 50.
  EXPECT_EQ(LuaInt("math.floor(tweened * 10 + 0.5)"), 70);
}

TEST_F(MainLoopTest, EachFrameRunsSteamOnceConnectedAndGalaxyOnceAvailable) {
  TGameClientSDK& clients = control_.GetGameClientSDK();
  storetest::FakeSteamClient steam;
  storetest::FakeGalaxyClient galaxy;
  // The fakes go before the control: it must not call them then.
  struct Unbind {
    TGameClientSDK& clients;
    // Locals are destroyed in reverse order, so this runs while both fakes are still alive, also
    // when a failed assertion leaves the test early.
    ~Unbind() {
      clients.GetSteam().binding = {};
      clients.GetGalaxy().binding = {};
    }
  } unbind{clients};
  // Binding alone is not enough for Steam: until Init succeeds a frame makes no call to it.
  // Galaxy, bound further down, is run without any such step.
  steam.Bind(clients.GetSteam());
  ticks_.now += 20;
  control_.MainLoop();
  EXPECT_TRUE(steam.calls.empty());
  ASSERT_TRUE(clients.GetSteam().Init());
  galaxy.Bind(clients.GetGalaxy());
  // Drops whatever Init itself called, so that the list below holds one frame's calls only.
  steam.calls.clear();
  ticks_.now += 20;
  control_.MainLoop();
  EXPECT_EQ(steam.calls, (std::vector<std::string>{"Controller.RunFrame"}));
  EXPECT_EQ(galaxy.calls, (std::vector<std::string>{"GetError", "ProcessData"}));
}

TEST_F(MainLoopTest, TweensOfOneVariableReplaceEachOtherAndDottedNamesTakeTheWholeValue) {
  TMainLoop& loop = control_.GetMainLoop();
  RunLuaCode("t = {}");
  loop.AddLuaTween(TTween(Linear(), false, false, 0, 1, 100), "a");
  // Takes the place of the tween above, which has the same target; the dotted name is a separate
  // target, hence two entries and not three.
  loop.AddLuaTween(TTween(Linear(), false, false, 0, 1.0 / 3.0, 100), "a");
  loop.AddLuaTween(TTween(Linear(), false, false, 0, 1.0 / 3.0, 100), "t.b");
  ASSERT_EQ(loop.GetLuaTweens().size(), 2u);
  loop.UpdateVariablesAndDelays(100);
  // The exact comparison with 1/3 would fail if the end value passed through a float or a
  // shortened text on its way to Lua.
  RunLuaCode("return a == 1/3, t.b == 1/3");
  EXPECT_TRUE(lua_toboolean(GetLuaState(), 1));
  EXPECT_TRUE(lua_toboolean(GetLuaState(), 2));
  lua_settop(GetLuaState(), 0);
  EXPECT_TRUE(loop.GetLuaTweens().empty());
}

// Counts instead of managing a lifetime: references goes back to 0 once the loop has released as
// often as it took hold, and the object itself stays on the test's stack.
struct CountedCallback : TScriptCallback {
  void Incref() override { ++references; }
  void Deref() override { --references; }
  void Invoke() override { ++calls; }
  int references = 0;
  int calls = 0;
};

TEST_F(MainLoopTest, DelayedCallsRunOnceWhenDueAndLetGoOfTheirCallback) {
  TMainLoop& loop = control_.GetMainLoop();
  CountedCallback callback;
  loop.AddDelayedScriptCallback(callback, 30);
  loop.AddDelayedLuaString("runs = (runs or 0) + 1", 0);
  EXPECT_EQ(callback.references, 1);
  EXPECT_EQ(LuaInt("runs or 0"), 0);  // a delay of 0 waits for the tween stage
  loop.UpdateVariablesAndDelays(20);
  EXPECT_EQ(LuaInt("runs"), 1);
  EXPECT_EQ(callback.calls, 0);
  // These steps bring the total to 40 ms against a delay of 30. The check comes after both, so it
  // does not fix whether a call due at exactly 30 ms runs in that step or the next.
  loop.UpdateVariablesAndDelays(10);
  loop.UpdateVariablesAndDelays(10);
  EXPECT_EQ(callback.calls, 1);
  EXPECT_EQ(callback.references, 0);
  EXPECT_EQ(LuaInt("runs"), 1);
}

TEST_F(MainLoopTest, EachDelayedListIsBoundedAndAFrameRunsABoundedShareOfItsDueCalls) {
  TMainLoop& loop = control_.GetMainLoop();
  CountedCallback callback;
  const struct {
    const char* list;
    std::function<bool()> add;
  } lists[] = {
      {"strings", [&] { return loop.AddDelayedLuaString("runs = (runs or 0) + 1", 0); }},
      {"functions",
       [&] {
         lua_getglobal(GetLuaState(), "onFrame");
         const int reference = luaL_ref(GetLuaState(), LUA_REGISTRYINDEX);
         // luaL_ref pops the function and gives a registry reference. An accepted reference passes
         // to the loop; a refused one still belongs to the caller and has to be released here.
         if (loop.AddDelayedLuaFunction(reference, 0)) return true;
         luaL_unref(GetLuaState(), LUA_REGISTRYINDEX, reference);
         return false;
       }},
      {"callbacks", [&] { return loop.AddDelayedScriptCallback(callback, 0); }},
  };
  for (const auto& list : lists) {
    for (size_t n = 0; n < kMaxDelayedCalls; ++n) ASSERT_TRUE(list.add()) << list.list << " " << n;
    EXPECT_FALSE(list.add()) << list.list;
  }
  EXPECT_EQ(callback.references, static_cast<int>(kMaxDelayedCalls));
  // All the calls are due at once, yet each of the three lists runs only its own share of
  // kMaxDueCallsPerFrame.
  loop.UpdateVariablesAndDelays(20);
  EXPECT_EQ(LuaInt("runs"), static_cast<int>(kMaxDueCallsPerFrame));
  EXPECT_EQ(LuaInt("frames"), static_cast<int>(kMaxDueCallsPerFrame));
  EXPECT_EQ(callback.calls, static_cast<int>(kMaxDueCallsPerFrame));
  // The calls left over run in the frames after, one share each, and then the lists take more.
  for (size_t frame = 1; frame < kMaxDelayedCalls / kMaxDueCallsPerFrame; ++frame) loop.UpdateVariablesAndDelays(20);
  // The loop above starts at 1 because the first share has already run. Its count is a
  // whole-number division, so these totals hold only while kMaxDelayedCalls is a multiple of
  // kMaxDueCallsPerFrame: with 10 and 4, two frames would run 8 calls and leave 2.
  EXPECT_EQ(LuaInt("runs"), static_cast<int>(kMaxDelayedCalls));
  EXPECT_EQ(LuaInt("frames"), static_cast<int>(kMaxDelayedCalls));
  EXPECT_EQ(callback.calls, static_cast<int>(kMaxDelayedCalls));
  EXPECT_EQ(callback.references, 0);
  for (const auto& list : lists) EXPECT_TRUE(list.add()) << list.list;
}

TEST_F(MainLoopTest, QuakeOffsetsStayWithinTheForceAndChangeAfterTheSpeed) {
  TMainLoop& loop = control_.GetMainLoop();
  std::srand(7);
  // A force of 3 gives offsets from -3 to 2, with the upper end left out, and a force of 0 keeps
  // its axis still.
  for (int i = 0; i < 200; ++i) {
    const TPoint offset = loop.UpdateQuake(true, 0, 3, 0, 16);
    EXPECT_GE(offset.x, -3);
    EXPECT_LE(offset.x, 2);
    EXPECT_EQ(offset.y, 0);
  }
  const TPoint held = loop.UpdateQuake(true, 100, 3, 3, 50);
  EXPECT_EQ(loop.UpdateQuake(true, 100, 3, 3, 50), held);  // 100 is not above the speed
  // Switching the quake off gives a zero offset at once, without waiting for the held one to run
  // out.
  EXPECT_EQ(loop.UpdateQuake(false, 100, 3, 3, 50), TPoint());
}

}  // namespace
