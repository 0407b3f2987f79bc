/*
 * Passes the calls that texts make to their scripts on to two receivers. The four hook calls go
 * through the lua pointer, which InstallTextScripts sets and UninstallTextScripts clears; while it
 * is null they do nothing or answer false. The two listener calls go to the text hook lists and
 * never look at that pointer, so they work the same with or without Lua.
 */
#include "app/services/text_scripts.h"

#include "commands/player/lua_text_scripts.h"
#include "script/binding/text_hooks.h"

void TPlayerTextScripts::CallObjectHook(const TString& hookName, const TString& function, const TQelObjRef& record) {
  if (lua) lua->CallObjectHook(hookName, function, record);
}

// Without Lua the answer is false and text stays as the caller passed it.
bool TPlayerTextScripts::CallTextHook(const TString& function, const TQelObjRef& record, TString& text) {
  return lua && lua->CallTextHook(function, record, text);
}

bool TPlayerTextScripts::CallPositionHook(const TString& function, const TQelObjRef& record, bool& placed) {
  return lua && lua->CallPositionHook(function, record, placed);
}

// As with the other hooks, false without Lua, and handled is then left untouched.
bool TPlayerTextScripts::CallRenderHook(const TString& function, const TQelObjRef& record,
                                        const std::vector<TString>& lines, const std::vector<int>& widths,
                                        const TPoint& position, int32_t alignment, float alpha, bool& handled) {
  return lua && lua->CallRenderHook(function, record, lines, widths, position, alignment, alpha, handled);
}

void TPlayerTextScripts::CallTextListeners(const TQelObjRef& record) { CallTextTextHooks(record); }

void TPlayerTextScripts::CallRenderListeners(const TQelObjRef& record, const std::vector<TString>& lines,
                                             const std::vector<int>& widths, TPoint& position, int32_t alignment,
                                             float alpha, bool& handled) {
  CallTextRenderHooks(record, lines, widths, position, alignment, alpha, handled);
}

void InstallTextScripts(TPlayerTextScripts& scripts, bool lua) { scripts.lua = lua ? &LuaTextScripts() : nullptr; }

void UninstallTextScripts(TPlayerTextScripts& scripts) { scripts.lua = nullptr; }
