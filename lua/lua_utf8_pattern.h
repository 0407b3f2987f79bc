// Lua's pattern functions over characters for the "utf8" library.
#pragma once

struct lua_State;

/// Adds find, match, gmatch and gsub to the library table on top of the stack.
void AddUtf8PatternFunctions(lua_State* L);
