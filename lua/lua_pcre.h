// The Lua regular-expression module "rex_pcre" over PCRE2, with its regex type "rex_pcre_regex".
#pragma once

struct lua_State;

/// Registers the metatable "rex_pcre_regex" and binds the global "rex_pcre": new, find, match,
/// gmatch and flags.
void OpenPcreModule(lua_State* L);
