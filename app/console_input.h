// What the game control asks of the developer's text console: it sees every key first, draws
// after the frame is composed, and fits its margins to each game loaded.
#pragma once

#include "base/tstring.h"

union SDL_Event;

class TConsoleInput {
public:
  /// Key kinds 1 to 6 as the key handler has them; true when the console takes the event.
  virtual bool HandleInput(int kind, const TString& text, int keyCode, int modifiers) = 0;
  /// Once a frame, whether the console is shown or not.
  virtual void Draw() = 0;
  /// Once a frame after the scene, before the frame is composed.
  virtual void DrawDebugOverlays() = 0;
  virtual void ChooseMargins() = 0;
  /// Before every other handler; true when the console window takes the event.
  virtual bool HandleWindowEvent(SDL_Event& event) {
    (void)event;
    return false;
  }

protected:
  ~TConsoleInput() = default;
};
