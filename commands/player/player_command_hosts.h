// What the running game hands the player's commands through its state (HandToState): the
// handler lists and tweens, the window and platform, the haptic controllers, the store clients,
// the running actions with the game control they act on.
// A command finds them through the thread its call came on.
#pragma once

#include "commands/command_syntax.h"
#include "commands/player/haptic_host.h"
#include "commands/player/platform_host.h"
#include "commands/player/player_host.h"
#include "lua/state_pointers.h"

class TGameClientSDK;
class TRunningActions;

struct TPlayerCommandHosts {
  TPlayerCommandHost* player = nullptr;
  TPlatformCommandHost* platform = nullptr;
  THapticHost* haptics = nullptr;
  TGameClientSDK* stores = nullptr;
  TRunningActions* actions = nullptr;
};

/// What the state of the command's call was handed.
inline const TPlayerCommandHosts& PlayerCommandHosts(const TCommandArguments& arguments) {
  return HandedTo<TPlayerCommandHosts>(arguments.GetLuaThread());
}
