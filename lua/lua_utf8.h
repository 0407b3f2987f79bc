// The "utf8" library of scripts: Lua's own utf8 functions and character-aware text
// functions over libutf8proc.
#pragma once

struct lua_State;

/// The opener luaL_requiref takes; leaves the library table on the stack.
int OpenUtf8Library(lua_State* L);
