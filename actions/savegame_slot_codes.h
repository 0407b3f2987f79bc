// The savegame slots that the running actions name besides a bookmark's number 0..99, as the
// game control's savegame calls take them.
#pragma once

#include <cstdint>

constexpr int32_t kSelectedSavegame = -1;  // the slot selected in the menu scene's list
constexpr int32_t kCurrentSavegame = -2;  // the slot of the menu scene's list under the cursor
constexpr int32_t kAnySavegame = -3;  // any savegame file
