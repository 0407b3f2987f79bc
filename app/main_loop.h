// The lists the main loop drains each frame (tweens and delayed calls), its frame clock and the
// screen quake, and the stages of the frame that other parts of the player serve.
#pragma once

#include "actions/tween.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "lua/script_callables.h"

#include <cstdint>
#include <string>
#include <vector>

/// The frame's stages that the running characters, texts, dialogs and interaction state serve.
class TFrameStages {
public:
  virtual void UpdateCharacters(int32_t frameMs) = 0;
  /// A choice of the open dialog box is highlighted.
  virtual bool IsDialogChoiceHighlighted() = 0;
  /// The interaction state has a target under the cursor.
  virtual bool HasInteractionTarget() = 0;
  /// What the interaction state offers to do with the target under the cursor.
  virtual TString GetActionText() = 0;

protected:
  ~TFrameStages() = default;
};

struct TLuaVariableTween {
  TTween tween;
  std::string name;  ///< a global, or a dotted path
  int assignment;    ///< a dotted path's compiled assignment (registry reference); LUA_NOREF else
};

struct TLuaCallbackTween {
  TTween tween;
  int function;  ///< Lua registry reference
};

/// The most calls one delayed list holds, and the most of them one frame runs.
constexpr size_t kMaxDelayedCalls = 10000;
constexpr size_t kMaxDueCallsPerFrame = 1000;

template <class TPayload>
struct TDelayedCall {
  double remainingMs;
  TPayload payload;
};

class TMainLoop {
public:
  TMainLoop() = default;
  ~TMainLoop();
  TMainLoop(const TMainLoop&) = delete;
  TMainLoop& operator=(const TMainLoop&) = delete;

  /// The frame time in ms: the ticks since the previous frame, a stall above 299 ms as 50.
  int32_t NextFrameTime();
  int32_t GetFrameTime() const { return delta_; }

  /// Replaces any tween of the same variable; false, with the Lua message logged, for a dotted
  /// name that does not compile as an assignment.
  bool AddLuaTween(const TTween& tween, const std::string& name);
  void AddLuaCallbackTween(const TTween& tween, int function);
  /// The delayed calls: false, nothing queued, once the list holds kMaxDelayedCalls, so that
  /// calls that queue more of themselves cannot grow a frame's work without end.
  bool AddDelayedLuaString(const std::string& code, double delayMs);
  bool AddDelayedLuaFunction(int function, double delayMs);
  /// Holds a reference on the callback until it ran.
  bool AddDelayedScriptCallback(TScriptCallback& callback, double delayMs);
  /// The tween stage comes in two halves around the object tweens: the Lua callback tweens,
  /// then the Lua variable tweens and the delayed strings, script callbacks and functions.
  void UpdateCallbackTweens(int32_t frameMs);
  void UpdateVariablesAndDelays(int32_t frameMs);
  /// Releases every reference the lists hold.
  void Clear();

  /// GameQuake's offset for this frame.
  TPoint UpdateQuake(bool quake, int32_t speed, int32_t forceX, int32_t forceY, int32_t frameMs);
  TPoint GetQuakeOffset() const { return quakeOffset_; }
  /// The sprite cache's count changed since the last frame.
  bool SpriteCountChanged(int32_t count);

  const std::vector<TLuaVariableTween>& GetLuaTweens() const { return luaTweens_; }
  const std::vector<TDelayedCall<std::string>>& GetDelayedLuaStrings() const { return delayedStrings_; }

private:
  bool started_ = false;
  uint32_t lastTick_ = 0;
  int32_t delta_ = 0;
  int32_t quakeCounter_ = 0;
  TPoint quakeOffset_;
  int32_t spriteCount_ = 0;
  std::vector<TLuaVariableTween> luaTweens_;
  std::vector<TLuaCallbackTween> callbackTweens_;
  std::vector<TDelayedCall<std::string>> delayedStrings_;
  std::vector<TDelayedCall<TScriptCallback*>> delayedCallbacks_;
  std::vector<TDelayedCall<int>> delayedFunctions_;
};
