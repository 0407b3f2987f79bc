/*
 * Gathers names from the Lua handlers, the main loop and the object tweens into one flat vector of
 * strings, appended source by source with no separators and no removal of duplicates.
 */
#include "app/services/lua_handler_rows.h"

#include "actions/object_tweens.h"
#include "app/lua_handlers.h"
#include "app/main_loop.h"
#include "base/tstring.h"

std::vector<std::string> LuaHandlerRows(const TLuaHandlers& handlers, const TMainLoop& loop,
                                        const TObjectTweens& tweens) {
  // A vector of its own, so appending below leaves the handlers' list alone. With two main-loop
  // handlers and one mouse handler, the mouse handler's name lands at index 2.
  std::vector<std::string> rows = handlers.GetMainLoopHandlers();
  for (const TMouseEventHandler& handler : handlers.GetMouseEventHandlers()) rows.push_back(ToUTF8(handler.name));
  for (const TString& name : handlers.GetKeyEventHandlers()) rows.push_back(ToUTF8(name));
  const std::vector<std::string>& engine = handlers.GetEngineEventHandlers();
  rows.insert(rows.end(), engine.begin(), engine.end());
  for (const TLuaVariableTween& tween : loop.GetLuaTweens()) rows.push_back(tween.name);
  for (const TObjectTween& tween : tweens.GetTweens()) rows.emplace_back(tween.object.GetName().CStr());
  for (const TDelayedCall<std::string>& delayed : loop.GetDelayedLuaStrings()) rows.push_back(delayed.payload);
  return rows;
}
