// The player's key and controller input as the game's script behaviours receive it.
#pragma once

#include "app/behaviours.h"
#include "base/tstring.h"

/// A key press, release or typed text; the modifiers are SDL's.
TScriptKeyEvent ScriptKeyEvent(int kind, const TString& text, int keyCode, int modifiers);
TScriptControllerEvent ScriptControllerButton(bool down, int button);
/// value: SDL's axis position, -32768 to 32767.
TScriptControllerEvent ScriptControllerAxis(int axis, int value);
