// What the game control's input code tells other callers about controller input.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

/// The key code a controller button reaches key handlers and bindings with.
inline int ControllerButtonKeyCode(int button) { return 1000001 + button; }
/// "LEFTX" .. "TRIGGERRIGHT" for SDL's axes 0 to 5; empty for any other.
TString GetControllerAxisName(int axis);
/// An axis value -32768 .. 32767 as -100 .. 100.
int ControllerAxisPercent(int value);
/// Where the controller sends a character: full tilt (a direction 100 long) at size 100 aims a
/// fifteenth of a second's walk ahead; speed in pixels a second, size in percent.
TPoint ControllerWalkTarget(TPoint position, int speed, float size, TPoint direction);
