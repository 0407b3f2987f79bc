// The game's own Lua globals kept in a savegame, as objects of the table eScriptVariables.
#pragma once

#include "base/tstring.h"

class TQuenvaline;

/// Saved functions are bytecode, which Lua does not verify: each carries a keyed digest, and
/// only a function whose digest matches this key file is loaded again. The file is made with
/// a new random key at the first save when it is missing.
void SetSavedFunctionKeyFile(const TString& path);

/// Turns the game's globals (not the engine's own) into objects of eScriptVariables.
void SaveLuaState(TQuenvaline& game);
/// Whether the saved globals can go back into Lua; a table that refers to itself or is shared,
/// tables nested more than 32 levels deep, or a NaN key cannot, which is logged.
bool CanRestoreLuaState(TQuenvaline& game);
/// Stores the saved globals in the Lua state again; tables that exist are filled in place.
/// Saved globals that cannot go back leave the state as it was; an error raised on the way (a
/// table's metamethod) ends the restore with a log line.
void RestoreLuaState(TQuenvaline& game);
