// Where the running game's compiled scripts may reach on the machine: the game's policy, handed
// over by the player while the game runs, for natives that have no context of their own.
#pragma once

#include <string>

#include "base/path_policy.h"
#include "base/service.h"

/// Not owned; while it is empty a script reaches no file.
extern TServiceSlot<const TPathPolicy> gScriptPaths;

/// Whether the running game may touch path that way; a refusal is logged with user's name.
bool ScriptMayTouch(const char* user, const std::string& path, TPathAccess access);
/// Whether the player may open the picture, sound or movie at path for a script
/// (PermitsMediaPath). Without a policy, where no player runs the script, it opens what it is
/// given, as a Lua state that was not confined.
bool ScriptMayOpenMedia(const char* user, const std::string& path);
