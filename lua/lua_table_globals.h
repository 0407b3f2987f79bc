// The table metatable "Quenvaline.TQuenvalineTable": one global per database table (Characters,
// Scenes ...) indexed by name, position and "__len", and the name lookup of object arrays.
#pragma once

struct lua_State;

/// The metatable with its guard, and the per-table globals of the Lua game data's tables.
void RegisterTableMetatable(lua_State* L);
