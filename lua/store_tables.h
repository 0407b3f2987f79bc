// The Lua globals `steam` and `galaxy`: the store clients' game language and Steam's controller
// interface. Without a client every function answers nothing.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;

void RegisterStoreTables(lua_State* L);

/// A Steam handle from Lua's text: decimal digits give their value, anything else (an empty
/// text, a letter, a value beyond 64 bits) gives 0.
uint64_t ParseSteamHandle(const std::string& text);

/// The code with the arguments of every initGameClient call masked, for logging a chunk that
/// failed: the Galaxy client secret must not reach the log.
std::string MaskGameClientSecrets(const std::string& code);
