// The player's script commands, bound after the library modules.
#pragma once

struct lua_State;

/// Binds the player's command globals with their syntaxes, and the object method "to".
void RegisterPlayerCommands(lua_State* L);
