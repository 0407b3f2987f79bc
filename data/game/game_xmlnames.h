// The XML names of the game: the ids of its 44 tables, their objects and their fields.
#pragma once

#include <cstdint>

#include "data/game/game_fields.h"

class TXmlNameRegistry;

enum TGameXmlName : int32_t {
  xnGameFirst = fQuenvalineAdventure,             // the project file's root element
  xnGame = fGame,                                 // the game object's group
  xnGameMax = fQuenvalineAdventureMax,            // the end marker, names nothing
  kGameFieldIndexSize = fQuenvalineAdventureMax,  // field ids 0 to 916
};

/// Adds the built-in names when missing, then ids 100 to 917 in id order unless names already
/// holds them, so every game database of a process shares one set. A refused name or a
/// failed allocation is logged at level 0 and gives false; the names before it stay.
bool RegisterGameXMLNames(TXmlNameRegistry& names);
/// The same on the process-wide registry.
bool RegisterGameXMLNames();
