/*
 * Keeps plain addresses in the Lua registry as light userdata, which the garbage collector neither
 * owns nor frees.
 */
#include "lua/state_pointers.h"

#include <lua.hpp>

void SetStatePointer(lua_State* L, const void* key, void* pointer) {
  if (pointer) lua_pushlightuserdata(L, pointer);
  else lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void* GetStatePointer(lua_State* L, const void* key) {
  if (!L) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, key);
  void* pointer = lua_touserdata(L, -1);
  lua_pop(L, 1);
  return pointer;
}

lua_State* MainThreadOf(lua_State* L) {
  if (!L) return nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
  lua_State* main = lua_tothread(L, -1);
  // The registry still holds the main thread, so the pointer stays valid after the pop.
  lua_pop(L, 1);
  return main;
}
