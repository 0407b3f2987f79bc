// Game files for require, dofile and io.open, for a player started with the "net" switch.
#pragma once

struct lua_State;

/// Puts the game-file searcher first in package.searchers and replaces dofile, io.open and
/// the file handles' lines, seek, read, write, close and __gc. Call it once, after the standard libraries
/// are open. Returns 0.
int InstallLuaFileOverrides(lua_State* L);
/// The file-handle part of it: io.open and the "FILE*" methods.
void InstallLuaEngineFileOverrides(lua_State* L);
