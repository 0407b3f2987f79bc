// Starting and ending the command binding: the Lua state, the command queue, the library
// modules and the command globals.
#pragma once

#include "base/tstring.h"

class TQuenvaline;
struct lua_State;

/// The registrar of the commands built above this folder, which RegisterScriptCommands runs
/// after the library modules; set by the start-up before it (null binds none).
void SetPlayerCommandRegistrar(void (*registrar)(lua_State* L));

/// Builds the Lua state for the database (each non-empty directory becomes its global), binds
/// the commands and the library modules, and records every global as the engine's own.
void RegisterScriptCommands(TQuenvaline* database, const TString& appDir, const TString& resourcesDir,
                            const TString& appSupportDir);
/// Clears the result, the queue and the registry and closes the Lua state; again, it does
/// nothing.
void ShutdownScriptCommands();
