// The running character the script handle of a character stands for.
#pragma once

class TGCharacter;
class TQelObjRef;

/// An empty or unknown handle stands for the current character; null without a running game.
TGCharacter* FindRunningCharacter(const TQelObjRef& character);
