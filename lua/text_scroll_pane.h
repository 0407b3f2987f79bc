// A Lua text panel as the master control's input routing sees it; the Lua graphics module makes
// and shows them.
#pragma once

#include "base/geometry.h"

class TextScrollPane {
public:
  virtual ~TextScrollPane() = default;
  /// A mouse kind 1 to 13 at a point in game coordinates; true when the panel takes it, which
  /// ends the game's own handling of that event.
  virtual bool HandleMouse(int kind, const TPoint& point) = 0;
};
