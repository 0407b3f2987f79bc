// What scripts hand the game's frame: objects to call after a delay (Qel.SetDelay, Delay,
// NextFrame) through the game control's list, and the engine-held lists behind Qel.MainLoop,
// called every frame, and Qel.IIEvent.
#pragma once

#include <cstdint>

struct TScriptHandlerList;

/// The game control's list of delayed script calls, handed over in ScriptGameHosts.
class TScriptDelayHost {
public:
  /// Takes its own strong reference on the object (a closure or a coroutine) and calls
  /// RunDelayedScriptObject on it once the delay has run out; false, nothing kept, when the
  /// list is full.
  virtual bool AddDelayedCall(void* object, double delayMs) = 0;

protected:
  ~TScriptDelayHost() = default;
};

/// Resumes a coroutine, or calls a closure without arguments, under the script error guard.
void RunDelayedScriptObject(void* object);

// The natives.
void QelSetDelay(float delayMs, void* closure);
/// The coroutine comes first: the call's check puts it there.
void DelayScriptObject(void* coroutine, int32_t delayMs);
void DelayToNextFrame(void* coroutine);
void QelMainLoop(TScriptHandlerList** result);
void QelIIEvent(TScriptHandlerList** result);

/// The list behind Qel.MainLoop.
TScriptHandlerList& ScriptMainLoopHandlers();
/// Calls every closure of Qel.MainLoop, each under the guard; closures added meanwhile wait
/// for the next frame.
void CallScriptMainLoop();
/// Releases every closure of both lists (teardown, tests).
void ReleaseScriptFrameLists();
