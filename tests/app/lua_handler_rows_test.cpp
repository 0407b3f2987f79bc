// The Lua Handlers page's rows of a game control: the seven lists in their fixed order, each in
// its own order, and nothing of the handlers and callbacks the page does not list.
#include "app/services/lua_handler_rows.h"

#include "actions/animation/running_animations.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "base/easing.h"
#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "lua/lua_state.h"
#include "scene/texts/text_host.h"

#include <lua.hpp>

#include <gtest/gtest.h>

namespace {

class LuaHandlerRowsTest : public testing::Test {
protected:
  LuaHandlerRowsTest() { InitLua(&control.GetGame(), L"", L"", L""); }
  ~LuaHandlerRowsTest() override {
    GetTextHandlerNames() = TTextHandlerNames();
    control.GetMainLoop().Clear();
    CloseLua();
  }
  static TTween Tween() { return TTween(EaseLinearIn, false, false, 0, 1, 1000); }
  std::vector<std::string> Rows() {
    return LuaHandlerRows(control.GetLuaHandlers(), control.GetMainLoop(), control.GetObjectTweens());
  }

  TEngine engine;
  TGameControl control{engine};
};

TEST_F(LuaHandlerRowsTest, TwoMainLoopHandlersAndADelayedStringGiveThreeRowsInListOrder) {
  control.GetMainLoop().AddDelayedLuaString("print('later')", 500);
  control.GetLuaHandlers().AddMainLoopHandler("onFrame");
  control.GetLuaHandlers().AddMainLoopHandler("onTick");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"onFrame", "onTick", "print('later')"}));
}

TEST_F(LuaHandlerRowsTest, TheSevenListsComeInTheirFixedOrderAndTheOtherHandlersNot) {
  TMainLoop& loop = control.GetMainLoop();
  TQelObjRef door = control.GetGame().CreateObject(eObjects, TQelObjRef(), -1, false);
  door.SetName(TCharString("door"));
  // Registered last list first, so that only the page's order can give the rows' order.
  loop.AddDelayedLuaString("x = 1", 100);
  control.AddObjectTween({Tween(), Tween(), door, 0});
  ASSERT_TRUE(loop.AddLuaTween(Tween(), "fade"));
  control.GetLuaHandlers().AddEngineEventHandler(L"onEngine");
  control.GetLuaHandlers().AddKeyEventHandler(L"onKey\u00e9");
  control.GetLuaHandlers().AddMouseEventHandler(L"onMouse", {1, 2});
  control.GetLuaHandlers().AddMainLoopHandler("onFrame");
  // Not listed: the other events' handlers, a callback tween and a delayed function reference.
  control.GetLuaHandlers().AddActionAreaHandler("onArea");
  control.GetSession().animations.SetAnimationStartedHandlerName(L"onAnimationStarted");
  control.GetSession().animations.SetAnimationStoppedHandlerName(L"onAnimationStopped");
  GetTextHandlerNames().started = L"onTextStarted";
  GetTextHandlerNames().stopped = L"onTextStopped";
  lua_State* L = GetLuaState();
  lua_pushcfunction(L, [](lua_State*) { return 0; });
  const int function = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushcfunction(L, [](lua_State*) { return 0; });
  loop.AddLuaCallbackTween(Tween(), luaL_ref(L, LUA_REGISTRYINDEX));
  loop.AddDelayedLuaFunction(function, 100);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"onFrame", "onMouse", "onKey\xC3\xA9", "onEngine", "fade", "door", "x = 1"}));
}

}  // namespace
