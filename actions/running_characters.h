// The running character a script handle of a character stands for, and where its speech text
// is shown: what the Lua and the Orvex natives of characters read of the running game.
#pragma once

#include "base/geometry.h"

struct TActionServices;
class TGCharacter;
class TQelObjRef;

/// An empty or unknown handle stands for the current character; null when it does not run.
TGCharacter* FindRunningCharacter(const TActionServices& services, const TQelObjRef& character);
/// The horizontal centre and the top of the running character's current animation frame; the
/// origin when the character does not run.
TPoint GetCharacterTextPosition(const TActionServices& services, const TQelObjRef& character);
