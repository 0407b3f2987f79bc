// The texts' scripts as the player serves them: the Lua hooks while a Lua state is open, and
// the Orvex text hook lists always.
#pragma once

#include "scene/texts/text_host.h"

class TPlayerTextScripts final : public TTextScripts {
public:
  TTextScripts* lua = nullptr;  // Lua's hooks under the player's, while a Lua state is open

  void CallObjectHook(const TString& hookName, const TString& function, const TQelObjRef& record) override;
  bool CallTextHook(const TString& function, const TQelObjRef& record, TString& text) override;
  bool CallPositionHook(const TString& function, const TQelObjRef& record, bool& placed) override;
  bool CallRenderHook(const TString& function, const TQelObjRef& record, const std::vector<TString>& lines,
                      const std::vector<int>& widths, const TPoint& position, int32_t alignment, float alpha,
                      bool& handled) override;
  void CallTextListeners(const TQelObjRef& record) override;
  void CallRenderListeners(const TQelObjRef& record, const std::vector<TString>& lines, const std::vector<int>& widths,
                           TPoint& position, int32_t alignment, float alpha, bool& handled) override;
};

/// lua: whether the Lua hooks are served too, until the uninstall.
void InstallTextScripts(TPlayerTextScripts& scripts, bool lua);
void UninstallTextScripts(TPlayerTextScripts& scripts);
