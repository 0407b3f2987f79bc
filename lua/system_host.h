// What the Lua tables `system` and `ios` ask of the running game: its actions, animations,
// sounds, movie, texts, controllers, cursor, savegame list, frame times and pause switches.
// The game hands it to its state (TLuaHosts); tests hand fakes. Without it the functions do
// nothing and the properties read as nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/qelobjref.h"

class TSoundInterface;

class TLuaSystemHost {
public:
  struct TControllerInfo {
    int instanceId = -1;
    std::string guid;  // 32 hexadecimal digits
    std::string joystickName, controllerName;
  };
  struct TSavegameList {
    int count = 0, selected = 0, scrollPosition = 0;
  };
  enum TSwitch { kMoviePauseAllowed, kPauseOnFocusLost, kPauseMainLoops, kPauseEngineUpdate };

  /// The opened game controllers, in the order they were opened.
  virtual std::vector<TControllerInfo> GetOpenedControllers() = 0;
  /// A null record stands for every running action (animation).
  virtual void SetActionsPaused(const TQelObjRef& activeAction, bool paused) = 0;
  virtual void SetAnimationsPaused(const TQelObjRef& activeAnimation, bool paused) = 0;
  /// Null without sound.
  virtual TSoundInterface* GetSound() = 0;
  virtual void SkipText() = 0;
  virtual void SkipCutscene() = 0;
  virtual bool IsVideoPlaying() = 0;
  virtual void SkipVideo() = 0;
  virtual void SetVideoPaused(bool paused) = 0;
  virtual void RegisterActionPartHook(int32_t code, const std::string& functionName) = 0;
  /// A null handle without a cursor.
  virtual TQelObjRef GetCursor() = 0;
  virtual void SetCursor(const TQelObjRef& cursor) = 0;
  /// False while there is no current scene.
  virtual bool GetSavegameList(TSavegameList& list) = 0;
  virtual void SetSelectedSavegame(int index) = 0;
  virtual int32_t GetLastFrameTime() = 0;
  virtual double GetAverageFrameTime() = 0;
  virtual uint64_t GetUsedVideoMemory() = 0;
  virtual void SetSwitch(TSwitch which, bool on) = 0;

protected:
  ~TLuaSystemHost() = default;
};
