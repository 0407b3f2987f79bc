// Whether the player may open a picture, sound or movie that a script of either language names:
// the path policy judges it as any other path a game hands the player.
#pragma once

#include <string>

class TPathPolicy;

/// True for no path and for a member of the game's open containers, which is served from them
/// whatever its path says; else what paths permits for reading, a refusal logged under user's
/// name. A leading "qelpath:" is not part of the path.
bool PermitsMediaPath(const TPathPolicy& paths, const char* user, const std::string& path);
