// Texts call their Lua hooks through here; the script language's listeners are not part of
// the Lua side and find none.
#include "commands/player/lua_text_scripts.h"

#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "lua/lua_run.h"
#include "scene/texts/text_host.h"

namespace {

// Carries a text's hook calls over to Lua: it records the current hook's name, packs the arguments
// into typed command values, calls the function by its UTF-8 name and unpacks the result. The
// methods that return bool give false when the call fails and leave the caller's output as it was.
// The object keeps no state between calls.
class TLuaTextScripts final : public TTextScripts {
public:
  void CallObjectHook(const TString& hookName, const TString& function, const TQelObjRef& record) override {
    SetCurrentHookName(hookName);
    CallLuaHookWithObject(ToUTF8(function), record);
  }

  bool CallTextHook(const TString& function, const TQelObjRef& record, TString& text) override {
    SetCurrentHookName(L"TextTextHook");
    TCommandValue object, result;
    object.SetObject(record);
    result.SetString(TString());
    if (!CallLuaHook(ToUTF8(function), {&object}, {&result})) return false;
    text = result.GetString();
    return true;
  }

  // The returned bool tells whether the call succeeded, and placed what the hook answered; a hook
  // that answers false still returns true here.
  bool CallPositionHook(const TString& function, const TQelObjRef& record, bool& placed) override {
    SetCurrentHookName(L"TextPositionHook");
    TCommandValue object, result;
    object.SetObject(record);
    result.SetBool(false);
    if (!CallLuaHook(ToUTF8(function), {&object}, {&result})) return false;
    placed = result.GetBool();
    return true;
  }

  // The hook gets its arguments in the order of the braced list below: object, lines, widths,
  // position, alignment, opacity. Only handled comes back.
  bool CallRenderHook(const TString& function, const TQelObjRef& record, const std::vector<TString>& lines,
                      const std::vector<int>& widths, const TPoint& position, int32_t alignment, float alpha,
                      bool& handled) override {
    SetCurrentHookName(L"TextRenderHook");
    std::vector<TCharString> utf8;
    for (const TString& line : lines) utf8.emplace_back(ToUTF8(line).c_str());
    TCommandValue object, lineValues, widthValues, point, align, opacity, result;
    object.SetObject(record);
    lineValues.SetStringList(utf8);
    widthValues.SetIntList(std::vector<int32_t>(widths.begin(), widths.end()));
    point.SetPoint(position);
    align.SetInt(alignment);
    opacity.SetFloat(alpha);
    result.SetBool(false);
    if (!CallLuaHook(ToUTF8(function), {&object, &lineValues, &widthValues, &point, &align, &opacity}, {&result}))
      return false;
    handled = result.GetBool();
    return true;
  }

  // With empty bodies, the position and the handled flag keep the caller's values.
  void CallTextListeners(const TQelObjRef&) override {}
  void CallRenderListeners(const TQelObjRef&, const std::vector<TString>&, const std::vector<int>&, TPoint&, int32_t,
                           float, bool&) override {}
};

}  // namespace

// The static is built on the first call and shared by later ones, so callers must not delete it.
TTextScripts& LuaTextScripts() {
  static TLuaTextScripts scripts;
  return scripts;
}
