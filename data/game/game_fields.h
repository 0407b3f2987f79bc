// The ids of the game's tables and fields, named after their XML names (fScenes is "Scenes").
#pragma once

#include <cstdint>

#include "data/schema_ids.h"

enum TGameFieldId : int32_t {
  fGameFieldIdsBefore = 99,  // so that the list starts at 100
#define GAME_XML_NAME(name) f##name,
#include "data/game/game_xmlnames.def"
#undef GAME_XML_NAME
};

// Anchors against a name lost or added in the list.
static_assert(fQuenvalineAdventure == 100);
static_assert(fScenes == 101);
static_assert(fGame == 116);
static_assert(fText == 209);
static_assert(fObjectPosition == 339);
static_assert(fButtonOffset == 916);
static_assert(fQuenvalineAdventureMax == 917);
// The ids the generic database knows by number.
static_assert(fQuenvalineAdventure == kProjectRootId);
static_assert(fValueInt == kValueIntField && fValueFloat == kValueFloatField);
static_assert(fComponentLinks == kComponentLinksField);
