// The engine's one Lua state: its set-up for a game database, its globals and its end.
#pragma once

#include "base/tstring.h"

struct lua_State;
class TQuenvaline;

/// Null before InitLua and after CloseLua; every Lua operation of the engine uses it.
lua_State* GetLuaState();

/// Builds the state for the database: libraries, print, preloaded modules, object metatables,
/// the global constants, "emptyObject", "game", "DIVIDING_POINT", the local directories and
/// "debugfunc"; then records the globals defined so far as the engine's own. An empty
/// directory leaves its global undefined.
void InitLua(TQuenvaline* database, const TString& appDir, const TString& resourcesDir,
             const TString& appSupportDir);
/// Closes the state when there is one.
void CloseLua();
/// The database given to InitLua.
TQuenvaline* GetLuaGameData();

/// Adds every key of the global table to the record of the engine's own globals, which
/// outlives the state and is never emptied (the savegame leaves those globals out).
void RecordBuiltinGlobals();
bool IsBuiltinGlobal(const TString& name);

/// The global "V" + the id's XML name, set to the id as a float.
void RegisterFieldIdGlobal(int id);
/// "eGame" (-1) to "eComponents" (43), as integers.
void RegisterTableIdGlobals();
void RegisterLocalDirGlobals(const TString& appDir, const TString& resourcesDir, const TString& appSupportDir);

/// The global "print": the tostring texts of its arguments, tab-separated, logged at Info.
int LuaPrint(lua_State* L);
