// One frame of the player: the SDL event pump, the mouse delivery, the main loop and the draw.
#pragma once

#include "base/geometry.h"

struct TEngine;
union SDL_Event;

/// The animation callback, userData the engine: one call is one frame. Does nothing once
/// running is false.
void FrameCallback(void* userData);
/// The life-cycle event filter, userData the engine: 0 drops an event, 1 keeps it.
int AppEventFilter(void* userData, SDL_Event* event);

/// Handles one event taken from SDL's queue as the frame does.
void HandleFrameEvent(TEngine& engine, const SDL_Event& event);

/// A touch position given as fractions of the window, as cursor in game coordinates; pixel
/// gets the drawable-pixel position. The view is centred in the drawable.
TPoint TouchToCursor(float fx, float fy, const TRect& view, TSize game, TFloatPoint* pixel);
