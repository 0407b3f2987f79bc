// The enumeration constants that scripts find as globals.
#pragma once

struct lua_State;

/// Sets the 191 enumeration globals, as floats.
void RegisterLuaConstants(lua_State* L);
