// What the running texts ask of the layers above them: the game control with its fonts, scene
// and characters, the speaking characters, and the Lua and script hooks. The game control hands
// them to each text it makes; tests hand fakes.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/lipsync.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <vector>

class TEntityRegistry;
class TFontManager;
class TGCharacter;
class TSignalSlot;
struct RSceneScroll;

class TTextGameControl {
public:
  /// The sound interface the speech plays through; null for none.
  virtual TSignalSlot* GetSound() = 0;
  /// Null when no scene is shown.
  virtual TQelObjRef GetCurrentSceneData() = 0;
  /// The shown scene's scroll state; false when no scene is shown.
  virtual bool GetSceneScroll(RSceneScroll& scroll) = 0;
  /// The running character of a character's data object; null for none.
  virtual TGCharacter* FindCharacter(const TQelObjRef& character) = 0;

protected:
  ~TTextGameControl() = default;
};

/// What a text does with the character that speaks it.
class TTextSpeakers {
public:
  virtual TQelObjRef GetData(TGCharacter* speaker) = 0;
  virtual EntityId GetEntity(TGCharacter* speaker) = 0;
  /// Where the character stands, in scene pixels.
  virtual TPoint GetPosition(TGCharacter* speaker) = 0;
  /// Walking, turning or talking.
  virtual bool IsBusy(TGCharacter* speaker) = 0;
  virtual bool IsCurrentAnimationSkeletal(TGCharacter* speaker) = 0;
  virtual void StopWalking(TGCharacter* speaker) = 0;
  virtual void StartTalking(TGCharacter* speaker, const std::vector<TLipSyncKey>& lipSync, int32_t speechSoundId) = 0;
  virtual void StopTalking(TGCharacter* speaker) = 0;
  /// The current frame's rectangle scaled by the character's size, in scene pixels.
  virtual TRect GetScaledFrameRect(TGCharacter* speaker) = 0;

protected:
  ~TTextSpeakers() = default;
};

/// The Lua hooks and the script listeners of texts; each call is guarded against script errors.
/// A false result is a failed call (an error, a missing function or a result of the wrong kind).
class TTextScripts {
public:
  /// "TextStartedHook" or "TextStoppedHook": the Lua function with the record.
  virtual void CallObjectHook(const TString& hookName, const TString& function, const TQelObjRef& record) = 0;
  /// "TextTextHook": the page's new text.
  virtual bool CallTextHook(const TString& function, const TQelObjRef& record, TString& text) = 0;
  /// "TextPositionHook": placed is true when the hook placed the text itself.
  virtual bool CallPositionHook(const TString& function, const TQelObjRef& record, bool& placed) = 0;
  /// "TextRenderHook": handled is true when the hook drew the text itself.
  virtual bool CallRenderHook(const TString& function, const TQelObjRef& record, const std::vector<TString>& lines,
                              const std::vector<int>& widths, const TPoint& position, int32_t alignment, float alpha,
                              bool& handled) = 0;
  /// The script listeners of new pages, with the record.
  virtual void CallTextListeners(const TQelObjRef& record) = 0;
  /// The script render listeners in order; each may move the position, and the last one's result
  /// is handled (left alone without listeners).
  virtual void CallRenderListeners(const TQelObjRef& record, const std::vector<TString>& lines,
                                   const std::vector<int>& widths, TPoint& position, int32_t alignment, float alpha,
                                   bool& handled) = 0;

protected:
  ~TTextScripts() = default;
};

/// What the game control hands each running text it makes, for the text's whole life: the
/// player's services and the start-up fill it (tests fill it with fakes); null for none.
struct TTextContext {
  TEntityRegistry& registry;
  TTextGameControl* control = nullptr;
  /// Stays while the game control is taken down: its texts' speakers stop talking.
  TTextSpeakers* speakers = nullptr;
  /// The start-up's, for as long as the engine runs.
  TTextScripts* scripts = nullptr;
  /// What the texts are measured and drawn with.
  TFontManager* fonts = nullptr;
};

/// The Lua functions registered for texts; empty is none.
struct TTextHandlerNames {
  TString started;   ///< registerEventHandler "textStarted"
  TString stopped;   ///< registerEventHandler "textStopped"
  TString text;      ///< registerHookFunction "textText"
  TString position;  ///< registerHookFunction "setTextPosition"
  TString render;    ///< registerHookFunction "textRender"
};
/// One set for the game; a new game (and a test) assigns an empty one.
TTextHandlerNames& GetTextHandlerNames();
