// The running game as the Lua system table and the window, screenshot and system commands see
// it: its actions, animations, movie, cursor, savegame list, controllers and pause switches.
#pragma once

#include "commands/player/platform_host.h"
#include "lua/lua_exit.h"
#include "lua/system_host.h"

class TGameControl;

class TGamePlatformHost final : public TLuaSystemHost, public TPlatformCommandHost, public TLuaExitHost {
public:
  explicit TGamePlatformHost(TGameControl& control) : control_(control) {}

  std::vector<TControllerInfo> GetOpenedControllers() override;
  void SetActionsPaused(const TQelObjRef& activeAction, bool paused) override;
  void SetAnimationsPaused(const TQelObjRef& activeAnimation, bool paused) override;
  TSoundInterface* GetSound() override;
  void SkipText() override;
  void SkipCutscene() override;
  bool IsVideoPlaying() override;
  void SkipVideo() override;
  void SetVideoPaused(bool paused) override;
  void RegisterActionPartHook(int32_t code, const std::string& functionName) override;
  TQelObjRef GetCursor() override;
  void SetCursor(const TQelObjRef& cursor) override;
  bool GetSavegameList(TSavegameList& list) override;
  void SetSelectedSavegame(int index) override;
  int32_t GetLastFrameTime() override;
  double GetAverageFrameTime() override;
  uint64_t GetUsedVideoMemory() override;
  void SetSwitch(TSwitch which, bool on) override;
  void EndGame(int status) override;

  TPoint GetCursorPosition() override;
  TSize GetGameResolution() override;
  void CaptureScreenshot() override;
  void ReleaseScreenshot() override;
  bool SaveScreenshot(const TString& path) override;
  TString GetDataDirectory() override;
  bool ReplaceGame(const TString& path) override;
  bool OpenURL(const std::string& url) override;

private:
  TGameControl& control_;
};

/// The frame the renderer drew last, written as PNG to path through a temporary file, so that
/// a failed write leaves no half picture; false, logged, when it cannot be read or written.
/// A frame that went straight to the screen and was shown is gone: the next frame is written
/// as it is shown, and the result is true.
bool SaveRenderedFrame(const TString& path);
