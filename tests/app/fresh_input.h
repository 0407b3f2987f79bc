// The frame pump's input state as a new start leaves it, for tests that push or send events.
#pragma once

#include "app/engine_state.h"
#include "app/startup_values.h"

#include <SDL.h>

inline void StartWithFreshInput() {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  gStartup.holdWatch.Start();
  // SDL's ticks start again at each SDL_Init: no earlier press or release counts.
  gEngine = TEngineState();
  gEngine.holdTimeMs = 1000;
  gStartup.viewport = TRect(0, 0, 1280, 720);
  gStartup.gameSize = TSize(1280, 720);
  gStartup.pointer = TPoint();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // A modifier left held by another test would turn a left click into a right one.
  SDL_SetModState(KMOD_NONE);
}
