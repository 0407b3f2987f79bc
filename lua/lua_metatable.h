// Metatables that are their own __index, for the Lua types of the library modules.
#pragma once

struct luaL_Reg;
struct lua_State;

/// Creates the metatable registered under name (or takes the one there), sets its __index to
/// itself, adds the functions and leaves it on the stack.
void NewSelfIndexedMetatable(lua_State* L, const char* name, const luaL_Reg* functions);
