// A game's scripts confined to the game's folder and the player's folders: a game is downloaded
// code, and on this platform nothing else keeps it from the rest of the machine.
#pragma once

#include <string>

struct lua_State;
class TPathPolicy;

/// Every function of the state that takes a path (io, os, dofile, loadfile, require's file
/// searcher, package.searchpath, lfs) asks paths first; starting processes and loading native
/// code are refused with a Lua error and a log line; chunks load as text only; os.tmpname
/// makes its file in the cache folder; the debug functions that would reach the functions
/// behind the checks are refused.
/// Call it once every library is open. paths must outlive the state.
void ConfineLuaState(lua_State* L, const TPathPolicy& paths);
/// The policy the state was confined with; null for a state that was not.
const TPathPolicy* FindLuaPathPolicy(lua_State* L);
/// Whether the player may open the picture, sound or movie at path for a script of the state
/// (PermitsMediaPath, a refusal logged under user's name). A state that was not confined, or no
/// state, opens what it is given, as an unconfined io.open does.
bool LuaMayOpenMedia(lua_State* L, const char* user, const std::string& path);

// The parts of ConfineLuaState.
void ConfineLuaFiles(lua_State* L);
void ConfineLuaNativeCode(lua_State* L);
void ConfineLuaDebug(lua_State* L);
