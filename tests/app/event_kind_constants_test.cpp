// What the scripts' event-kind constants do: a script's handlers hear the events the engine hands
// on under the names scripts know them by.
#include "app/engine.h"
#include "app/game_control.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

#include <SDL_keycode.h>
#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

// The first script leaves two global handlers and the table they fill; the engine's events are
// then sent in through the control, and a last script joins the table into one string to compare.
// A kind that does not match the constant of its script name would show up through tostring
// instead.
TEST(EventKindConstants, ScriptHandlersHearTheEnginesEventsByTheirScriptNames) {
  TEngine engine;
  TGameControl control{engine};
  InitLua(&control.GetGame(), L"", L"", L"");
  ASSERT_TRUE(RunLuaCode(
      "heard = {} "
      "local mouse = {[eEvtMouseLeftButtonDown] = 'left down', [eEvtMouseRightButtonDown] = 'right down', "
      "  [eEvtTouchDown] = 'touch down'} "
      "local key = {[eEvtKeyDown] = 'key down', [eEvtKeyTextInput] = 'text', [eMsgControllerConnected] = 'connected'} "
      "function onMouse(kind) heard[#heard + 1] = mouse[kind] or tostring(kind) end "
      "function onKey(kind, text) heard[#heard + 1] = (key[kind] or tostring(kind)) .. ':' .. text return false end "
      "return 0"));
  lua_settop(GetLuaState(), 0);
  // The list is a filter: the Holding event sent below is not in it and leaves no trace in the
  // result.
  control.GetLuaHandlers().AddMouseEventHandler(L"onMouse",
                                                {eEvtMouseLeftButtonDown, eEvtMouseRightButtonDown, eEvtTouchDown});
  control.GetLuaHandlers().AddKeyEventHandler(L"onKey");

  control.MouseMoveHandler(eEvtMouseLeftButtonDown, TPoint(10, 20));
  control.MouseMoveHandler(eEvtMouseLeftButtonHolding, TPoint(10, 20));  // not asked for
  control.MouseMoveHandler(eEvtMouseRightButtonDown, TPoint(10, 20));
  control.MouseEventHandler(eEvtTouchDown, TPoint(10, 20), 1, 0, 0);
  // The text is empty here, yet the handler hears "A" for SDLK_a, while the connected event below
  // arrives with empty text and ends the result in a bare colon.
  control.KeyEventHandler(eEvtKeyDown, TString(), SDLK_a, 0, false);
  control.KeyEventHandler(eEvtKeyTextInput, L"q", 0, 0, false);
  control.KeyEventHandler(eMsgControllerConnected, TString(), 0, 2, false);

  RunLuaCode("return table.concat(heard, '; ')");
  const char* text = lua_tostring(GetLuaState(), -1);
  EXPECT_EQ(std::string(text ? text : "(nil)"), "left down; right down; touch down; key down:A; text:q; connected:");
  lua_settop(GetLuaState(), 0);
  CloseLua();
}

}  // namespace
