// The pointer as the frame pump keeps it between frames: where it is, the press under way and
// the click that waits to be delivered.
#pragma once

#include "base/clock.h"
#include "base/geometry.h"

#include <cstdint>

struct TPointerInput {
  TPoint pointer;             // in game coordinates
  int pendingMouseEvent = 0;  // the mouse-event kind delivered this frame, 0 none
  bool holding = false;       // left button or first finger down, hold not yet reported
  TStopWatch holdWatch;       // restarted at each press: how long the pointer is held
  int fingerCount = 0;
  float anchorX = 0, anchorY = 0;  // drawable pixels of the last finger down: swipes start here
  int64_t lastGestureTicks = -1;
  // SDL's times of the last left press and release, -1 none yet: a loaded machine may handle
  // an event late, so clicks are told apart by when they happened.
  int64_t leftPressTicks = -1;
  int64_t leftReleaseTicks = -1;
};
