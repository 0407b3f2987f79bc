// The running character a script handle of a character stands for, and where its speech text
// is shown: what the Lua and the Orvex natives of characters read of the running game.
#pragma once

#include "base/geometry.h"

class TGCharacter;
class TQelObjRef;

/// An empty or unknown handle stands for the current character; null without a running game.
TGCharacter* FindRunningCharacter(const TQelObjRef& character);
/// The horizontal centre and the top of the running character's current animation frame; the
/// origin when the character does not run.
TPoint GetCharacterTextPosition(const TQelObjRef& character);
