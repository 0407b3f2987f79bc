#include "app/engine.h"
// SDL and the engine's view as a new start leaves them, for tests that push or send events.
#pragma once


#include <SDL.h>

inline void StartWithFreshInput(TEngine& engine) {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // SDL's ticks start again at each SDL_Init: no earlier press or release counts.
  engine.input = TPointerInput();
  engine.holdTimeMs = 1000;
  engine.startup.viewport = TRect(0, 0, 1280, 720);
  engine.startup.gameSize = TSize(1280, 720);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // A modifier left held by another test would turn a left click into a right one.
  SDL_SetModState(KMOD_NONE);
}
