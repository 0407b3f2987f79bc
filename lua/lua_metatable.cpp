// Metatables that are their own __index.
#include "lua/lua_metatable.h"

#include <lua.hpp>

void NewSelfIndexedMetatable(lua_State* L, const char* name, const luaL_Reg* functions) {
  luaL_newmetatable(L, name);
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  if (functions) luaL_setfuncs(L, functions, 0);
}
