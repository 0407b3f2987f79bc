/*
 * Passes the text hooks named by function on to a Lua implementation, when one is set, and the
 * listener calls straight to the text hooks. Installing fetches the Lua implementation first, then
 * puts the object defined here in its place, so calls reach Lua through it.
 */
#include "app/text_scripts.h"

#include "commands/player/lua_text_scripts.h"
#include "scene/texts/text_host.h"
#include "script/binding/text_hooks.h"

namespace {

class TPlayerTextScripts final : public TTextScripts {
public:
  // Not owned; while null, the named hooks do nothing or return false with their output arguments
  // untouched.
  TTextScripts* lua = nullptr;

  void CallObjectHook(const TString& hookName, const TString& function, const TQelObjRef& record) override {
    if (lua) lua->CallObjectHook(hookName, function, record);
  }
  bool CallTextHook(const TString& function, const TQelObjRef& record, TString& text) override {
    return lua && lua->CallTextHook(function, record, text);
  }
  bool CallPositionHook(const TString& function, const TQelObjRef& record, bool& placed) override {
    return lua && lua->CallPositionHook(function, record, placed);
  }
  bool CallRenderHook(const TString& function, const TQelObjRef& record, const std::vector<TString>& lines,
                      const std::vector<int>& widths, const TPoint& position, int32_t alignment, float alpha,
                      bool& handled) override {
    return lua && lua->CallRenderHook(function, record, lines, widths, position, alignment, alpha, handled);
  }
  // Does not depend on lua, so listeners are called without it too.
  void CallTextListeners(const TQelObjRef& record) override { CallTextTextHooks(record); }
  void CallRenderListeners(const TQelObjRef& record, const std::vector<TString>& lines, const std::vector<int>& widths,
                           TPoint& position, int32_t alignment, float alpha, bool& handled) override {
    CallTextRenderHooks(record, lines, widths, position, alignment, alpha, handled);
  }
};

TPlayerTextScripts gPlayerTextScripts;

}  // namespace

void InstallTextScripts(bool lua) {
  gPlayerTextScripts.lua = nullptr;
  if (lua) {
    InstallLuaTextScripts();
    // Must come before the Install below, or Find would return this same object and its hooks
    // would call themselves endlessly.
    gPlayerTextScripts.lua = gTextScripts.Find();
  }
  gTextScripts.Install(&gPlayerTextScripts);
}

void UninstallTextScripts() {
  UninstallLuaTextScripts();
  // From here on the named hooks no longer reach the uninstalled Lua side.
  gPlayerTextScripts.lua = nullptr;
}
