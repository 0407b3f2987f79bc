// The start-up's process-wide handles and the input state the frame pump keeps between frames.
#pragma once

#include "base/clock.h"
#include "base/geometry.h"
#include "base/log.h"

#include <cstdint>
#include <cstdio>

using SDL_GLContext = void*;

struct TEngineState {
  bool running = true;  // cleared by a quit or terminate event
  bool windowShown = true;
  bool focus = true;
  int pendingMouseEvent = 0;  // the mouse-event kind delivered this frame, 0 none
  bool holding = false;       // left button or first finger down, hold not yet reported
  int fingerCount = 0;
  float anchorX = 0, anchorY = 0;  // drawable pixels of the last finger down: swipes start here
  int64_t lastGestureTicks = -1;
  // SDL's times of the last left press and release, -1 none yet: a loaded machine may handle
  // an event late, so clicks are told apart by when they happened.
  int64_t leftPressTicks = -1;
  int64_t leftReleaseTicks = -1;
  TPoint cursorVelocity;  // set by controllers, added each frame
  int holdTimeMs = 0;     // how long a press lasts before it is a hold
  float displayScale = 1.0f;
  uint32_t windowFlags = 0;
  SDL_GLContext glContext = nullptr;
  int idleTimer = -1;  // SDL timer id
  bool idleTimerWantedOff = true;
  bool shutDown = false;  // EngineShutdown ran; later frames return at once

  // The Lua interface's pause settings.
  bool pauseOnFocusLost = true;
  bool pauseEngineUpdate = false;
  bool pauseMainLoops = false;
  bool savedEngineUpdatePause = false;

  TLogFileHolder logHolder;
  FILE* logStream = nullptr;
};

extern TEngineState gEngine;
