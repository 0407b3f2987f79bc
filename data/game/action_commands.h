// The codes of the action-part commands, as action parts store them.
#pragma once

#include <cstdint>

enum ActionCommand : int32_t {
#define ACTION_COMMAND(name, code) ac##name = code,
#include "data/game/action_commands.def"
#undef ACTION_COMMAND
};
