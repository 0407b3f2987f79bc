// The texts' script slot as the player fills it: the Lua hooks while a Lua state is open, and
// the Orvex text hook lists always.
#pragma once

/// lua: whether the Lua hooks are served too.
void InstallTextScripts(bool lua);
void UninstallTextScripts();
