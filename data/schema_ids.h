// The few ids of the game schema that the generic database must know, each with the reason;
// the schema checks them against its own list.
#pragma once

#include <cstdint>

/// The root element of a project file ("QuenvalineAdventure"): loading and saving write and
/// check it before any table is known.
constexpr int32_t kProjectRootId = 100;
/// A value's number is stored as an int ("ValueInt") and a float ("ValueFloat"); a write to
/// one keeps the other in step, whichever of them a script or the editor reads.
constexpr int32_t kValueIntField = 328;
constexpr int32_t kValueFloatField = 805;
/// "ComponentLinks" keeps empty entries: its positions are the component slots.
constexpr int32_t kComponentLinksField = 901;
