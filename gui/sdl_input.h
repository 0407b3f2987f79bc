// SDL's input as the toolkit's events: key codes, the modifier and button state kept across
// events, double clicks, and Return's extra text event.
#pragma once

#include "base/geometry.h"
#include "gui/events.h"

#include <cstdint>

union SDL_Event;
class Component;

/// The toolkit's key code of an SDL key; kKeyOther for keys it has none for.
int32_t GuiKeyOf(int32_t sdlKey);

class SdlInputTranslator {
public:
  /// Turns the event into the toolkit's and dispatches it to root; ticks is SDL's clock now.
  /// A double click sets the SDL event's type to 0, so that the game ignores it. False when
  /// the event means nothing to the toolkit.
  bool Translate(SDL_Event& event, Component& root, uint32_t ticks);
  /// In drawable pixels.
  TPoint GetMousePosition() const { return mouse_; }

private:
  Event Make(int32_t type) const;
  void SetMouse(int32_t x, int32_t y);
  bool Key(const SDL_Event& event, Component& root);

  bool system_ = false;
  bool shift_ = false;
  bool alt_ = false;
  bool left_ = false;
  bool middle_ = false;
  bool right_ = false;
  bool started_ = false;
  uint32_t lastReleaseTicks_ = 0;
  TPoint lastRelease_;
  TPoint mouse_;
};
