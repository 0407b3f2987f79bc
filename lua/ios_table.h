// The Lua global `ios`: the device kind and model, Game Center sign-in and achievements. What
// Game Center delivers later reaches the game's global function "ios_callback".
#pragma once

struct lua_State;

void RegisterIosModule(lua_State* L);
