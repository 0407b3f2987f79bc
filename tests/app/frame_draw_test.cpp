/*
 * Draws frames of a game control into a recording renderer and compares the calls that come out:
 * the begin, end and present bracket, the overlay, the fade, and the order of script callbacks,
 * Lua draw code and text panes. The fixture's Frame gives back the bracket alone, while the full
 * list stays in the renderer for counting boxes and fades. Script draw functions live in shared
 * layers outside the control, so what a test adds has to be cleared before the callbacks or the
 * Lua state go away.
 */
#include "app/master_control.h"

#include "app/draw_layers.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "app/main_loop.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "frame_fakes.h"
#include "lua/graphics_module.h"
#include "lua/lua_state.h"
#include "lua/script_registries.h"
#include "lua/text_scroll_pane.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Keeps count of the references held on it instead of freeing itself at zero, so a test can still
// read the numbers after the layers have let go.
struct CountedCallback : TScriptCallback {
  void Incref() override { ++references; }
  void Deref() override { --references; }
  void Invoke() override {
    ++calls;
    if (removeSelf) ScriptDrawFunctions().RemoveCurrent();
  }
  int references = 0;
  int calls = 0;
  bool removeSelf = false;
};

class FrameDrawTest : public ::testing::Test {
protected:
  FrameDrawTest() {
    game_ = control_.GetGame().GetGameObjectRef();
    game_.SetInt(fGameOverlayVisibility, 0, smAlways);
  }
  // The body runs before the members are destroyed, so the layers drop their references while
  // stays_ and goes_ still exist.
  ~FrameDrawTest() override { TDrawLayers().Clear(); }
  std::vector<std::string> Frame(bool frame) {
    renderer_.calls.clear();
    control_.Draw(frame);
    std::vector<std::string> calls;
    // The frame's own bracket; fades and boxes are looked at on their own.
    std::copy_if(renderer_.calls.begin(), renderer_.calls.end(), std::back_inserter(calls), [](const std::string& c) {
      // rfind from position 0 matches at the start alone, so "begin 0 clear" passes and a "box"
      // line does not.
      return c.rfind("begin", 0) == 0 || c.rfind("end", 0) == 0 || c == "present";
    });
    return calls;
  }

  FakeTicks ticks_;
  RecordingRenderer renderer_;
  TEngine engine_;
  TGameControl control_{engine_};
  TQelObjRef game_;
  CountedCallback stays_, goes_;  // outlive the layers' hold on them
};

TEST_F(FrameDrawTest, ShaderExclusionAddsOneEndBeginPairAfterItsLayer) {
  using Calls = std::vector<std::string>;
  const Calls plain = {"begin 0 clear", "end shaded", "present"};
  const Calls excluded = {"begin 0 clear", "end shaded", "begin 0", "end", "present"};
  // Values 1 to 3 all give one extra end and begin pair, and the second begin does not clear, so
  // what was drawn before it is kept.
  for (int exclude = 0; exclude <= 3; ++exclude) {
    SCOPED_TRACE(exclude);
    game_.SetInt(fGameShaderExclude, exclude, smAlways);
    EXPECT_EQ(Frame(true), exclude == 0 ? plain : excluded);
  }
}

TEST_F(FrameDrawTest, WithoutFrameNothingBeginsEndsOrPresents) {
  game_.SetInt(fGameShaderExclude, 0, smAlways);
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(renderer_.calls, std::vector<std::string>{"projection"});
  // Even a frame without its own bracket ends the intro wait.
  control_.SetIntroWait(true);
  Frame(false);
  EXPECT_FALSE(control_.IsIntroWait());
}

TEST_F(FrameDrawTest, TheOverlayCoversTheFrameAtItsVisibility) {
  game_.SetInt(fGameOverlayColor, 0x0000ff, smAlways);
  game_.SetInt(fGameOverlayVisibility, 0, smAlways);
  Frame(true);
  EXPECT_EQ(renderer_.Count("box 0,0 640x480 0000ff 0.50"), 0);
  // 50 comes out as an alpha of 0.50, over the 640x480 that the recorder gives as render size.
  game_.SetInt(fGameOverlayVisibility, 50, smAlways);
  Frame(true);
  EXPECT_EQ(renderer_.Count("box 0,0 640x480 0000ff 0.50"), 1);
}

TEST_F(FrameDrawTest, DuringASceneChangeTheFadeEndsTheFrame) {
  game_.SetInt(fGameFadeEffect, 2, smAlways);
  game_.SetInt(fGameFadeDelay, 400, smAlways);
  const TQelObjRef cellar = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
  // The fake clock stands still, so the fade is drawn at its very start, 0.000.
  control_.GetSceneControl()->ChangeScene(cellar, true, false);
  EXPECT_EQ(Frame(true), (std::vector<std::string>{"begin 0 clear", "present"}));
  EXPECT_EQ(renderer_.Count("fade 2 0.000"), 1);
}

TEST_F(FrameDrawTest, ADrawCallbackThatRemovesItselfIsReleasedOnceAndNotCalledAgain) {
  CountedCallback& stays = stays_;
  CountedCallback& goes = goes_;
  goes.removeSelf = true;
  ASSERT_TRUE(ScriptDrawFunctions().Add(&goes, 0));
  ASSERT_TRUE(ScriptDrawFunctions().Add(&stays, 0));
  EXPECT_TRUE(ScriptDrawFunctions().Add(&stays, 0));  // listed once
  EXPECT_FALSE(ScriptDrawFunctions().Add(&stays, 2));
  Frame(true);
  Frame(true);
  EXPECT_EQ(goes.calls, 1);
  EXPECT_EQ(goes.references, 0);
  EXPECT_EQ(stays.calls, 2);  // not skipped when the one before it went
  EXPECT_EQ(stays.references, 1);
}

// One frame's order of the Lua draw code and the script callbacks of the three layers.
// Lua with the graphics module and "trace", which appends its text to the trace.
lua_State* StartTracingLua(std::vector<std::string>& trace) {
  // A lambda can become a lua_CFunction only without captures, so it reaches the caller's vector
  // through this static pointer.
  static std::vector<std::string>* traced = nullptr;
  traced = &trace;
  InitLua(nullptr, L"", L"", L"");
  lua_State* L = GetLuaState();
  OpenGraphicsModule(L);
  lua_register(L, "trace", [](lua_State* state) {
    traced->push_back(luaL_checkstring(state, 1));
    return 0;
  });
  return L;
}

TEST_F(FrameDrawTest, EachLayerRunsItsLuaCodeThenItsCallbacksInFrameOrder) {
  // Static, as member functions of a local class cannot use the automatic variables around them;
  // hence the clear for a repeated run.
  static std::vector<std::string> trace;
  trace.clear();
  struct TracingCallback : TScriptCallback {
    explicit TracingCallback(std::string name) : name(std::move(name)) {}
    void Incref() override {}
    void Deref() override {}
    void Invoke() override { trace.push_back(name); }
    std::string name;
  } later("callback 1"), before("callback -1"), middle("callback 0");
  lua_State* L = StartTracingLua(trace);
  ASSERT_EQ(luaL_dostring(L, "graphics.addDrawFunc(\"trace('code 1')\", 1) graphics.addDrawFunc(\"trace('code 0')\")"
                             " graphics.addDrawFunc(\"trace('code -1')\", -1)"),
            LUA_OK);
  // Added out of order, so the order of the trace comes from the layer numbers.
  ScriptDrawFunctions().Add(&later, 1);
  ScriptDrawFunctions().Add(&middle, 0);
  ScriptDrawFunctions().Add(&before, -1);
  Frame(true);
  // The callbacks are locals, gone before the fixture clears the layers, so the layers must be
  // emptied here.
  TDrawLayers().Clear();
  CloseLua();
  EXPECT_EQ(trace, (std::vector<std::string>{"code -1", "callback -1", "code 0", "callback 0", "code 1", "callback 1"}));
}

// Panes tied to a button are drawn by the entity draw in the button's place.
TEST_F(FrameDrawTest, PanesWithoutAButtonDrawAfterTheInterfacesBeforeTheLastLayer) {
  static std::vector<std::string> trace;
  trace.clear();
  struct TracingPane : TextScrollPane {
    TracingPane(std::string name, bool tied) : name(std::move(name)), tied(tied) {}
    bool HandleMouse(int, const TPoint&) override { return false; }
    bool IsTiedToButton() const override { return tied; }
    void Draw() override {}
    std::string name;
    bool tied;
  } free("free pane", false), tied("tied pane", true);
  struct TracingDrawing : TScrollPaneDrawing {
    void Draw(TextScrollPane* pane) override { trace.push_back(static_cast<TracingPane*>(pane)->name); }
  } drawing;
  GetRegistry().GetServices().scrollPaneDrawing.Install(&drawing);
  control_.GetTextPanes() = {&tied, &free};
  lua_State* L = StartTracingLua(trace);
  ASSERT_EQ(luaL_dostring(L, "graphics.addDrawFunc(\"trace('code 1')\", 1) graphics.addDrawFunc(\"trace('code 0')\")"),
            LUA_OK);
  Frame(true);
  TDrawLayers().Clear();
  CloseLua();
  // The panes and the drawing service are locals too, so the pointers to them are taken back
  // before the test returns.
  control_.GetTextPanes().clear();
  GetRegistry().GetServices().scrollPaneDrawing.Install(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"code 0", "free pane", "code 1"}));
}

}  // namespace
