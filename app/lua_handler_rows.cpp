/*
 * Flattens what the game control has registered and running into one list of UTF-8 strings: first
 * the handler names, then the tweens, then the code of the delayed Lua strings. The order is
 * fixed, and each row is a copy that later changes to the control leave alone.
 */
#include "app/lua_handler_rows.h"

#include "app/game_control.h"
#include "base/tstring.h"

#include <utility>

std::vector<std::string> LuaHandlerRows(TGameControl& control) {
  std::vector<std::string> rows = control.GetMainLoopHandlers();
  for (const TMouseEventHandler& handler : std::as_const(control).GetMouseEventHandlers()) rows.push_back(ToUTF8(handler.name));
  for (const TString& name : std::as_const(control).GetKeyEventHandlers()) rows.push_back(ToUTF8(name));
  const std::vector<std::string>& engine = std::as_const(control).GetEngineEventHandlers();
  rows.insert(rows.end(), engine.begin(), engine.end());
  TMainLoop& loop = control.GetMainLoop();
  for (const TLuaVariableTween& tween : loop.GetLuaTweens()) rows.push_back(tween.name);
  for (const TObjectTween& tween : control.GetObjectTweens().GetTweens()) rows.emplace_back(tween.object.GetName().CStr());
  for (const TDelayedCall<std::string>& delayed : loop.GetDelayedLuaStrings()) rows.push_back(delayed.payload);
  return rows;
}
