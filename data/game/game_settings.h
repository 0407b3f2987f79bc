// Values of the game object's settings that scripts name too.
#pragma once

#include <cstdint>

/// Values of the game's click behaviour settings.
enum TMouseActionBehaviour : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/mouse_action_behaviours.def"
#undef QV_VALUE
};

/// Values of GameDisableInteractionDuringAnim.
enum TDisableInteraction : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/disable_interaction.def"
#undef QV_VALUE
};

/// Values of GameCommandBehaviour.
enum TCommandBehaviour : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/command_behaviours.def"
#undef QV_VALUE
};
