// Lua's pattern functions over characters for the "utf8" library, and over bytes for strings.
#pragma once

struct lua_State;

/// Adds find, match, gmatch and gsub to the library table on top of the stack.
void AddUtf8PatternFunctions(lua_State* L);
/// The same over bytes, as the string library's: a script's pattern that backtracks without end
/// is stopped by the time limit, which liblua's matcher never looks at.
void AddBytePatternFunctions(lua_State* L);
