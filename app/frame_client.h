// What the frame pump hands its input and frames to: the game and master controls implement it.
#pragma once

#include "base/geometry.h"
#include "base/input_event_kinds.h"
#include "base/tstring.h"

#include <cstdint>

class TGameController;
union SDL_Event;

class TFrameClient {
public:
  virtual void KeyEvent(int kind, const TString& text, int key, int modifiers, bool repeat) = 0;
  /// The Lua mouse-event handlers' view: touches and gestures with their extra values.
  virtual void MouseEvent(int kind, TPoint position, float a, float b, int value) = 0;
  /// The game's own reaction to mouse moves and clicks, in game coordinates.
  virtual void MouseMove(int kind, TPoint cursor) = 0;
  virtual void EngineEvent(const TString& name, const TString& data) = 0;
  virtual void ControllerAxis(int axis, int value, int controller) = 0;
  virtual void ControllerButton(bool down, int controller, int button) = 0;
  /// True when the event went to a playing movie.
  virtual bool FilterMovieEvent(const SDL_Event& event) = 0;
  /// Before every other handler; true when the developer's console window takes the event. It
  /// may change the event (a double click it takes becomes type 0).
  virtual bool FilterConsoleWindowEvent(SDL_Event& event) {
    (void)event;
    return false;
  }
  virtual void MainLoop() = 0;
  virtual void Draw(bool present) = 0;
  /// The sound engine's step after the draw.
  virtual void UpdateSound() = 0;
  /// Every sound holds where it is while the window has lost focus, and goes on when it is back.
  virtual void PauseSound(bool paused) = 0;
  virtual void WindowResized() = 0;
  virtual bool IsQuitRequested() = 0;
  /// Reads and clears the drop-next-click flag.
  virtual bool TakeDropNextClick() = 0;
  virtual bool IsMoviePlaying() = 0;
  /// The game's cutscene action is running: a swipe right then skips it.
  virtual bool IsCutsceneRunning() = 0;
  virtual void StopMovie() = 0;
  /// The controllers the pump opens and closes and whose sticks walk the character; null for none.
  virtual TGameController* GetGameController() = 0;
  /// One step of the current character in a direction about 100 long; (0, 0) stops it.
  virtual void WalkByController(TPoint direction) = 0;

protected:
  ~TFrameClient() = default;
};
