// The userdata of the engine's Lua objects that hold one pointer to what they own (null once it
// is gone), and the entries of their metatables.
#pragma once

#include <lua.hpp>

#include <cstring>

/// A new userdata holding a null pointer, with the metatable.
template <class T>
T** NewOwningBlock(lua_State* L, const char* metatable) {
  auto* block = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
  *block = nullptr;
  luaL_setmetatable(L, metatable);
  return block;
}

/// The block of the userdata at the index; any other value raises the argument error
/// "invalid object".
template <class T>
T** CheckOwningBlock(lua_State* L, int index, const char* metatable) {
  void* block = luaL_testudata(L, index, metatable);
  luaL_argcheck(L, block != nullptr, index, "invalid object");
  return static_cast<T**>(block);
}

/// Pushes the function of the entry named key; false when no entry has that name.
inline bool PushEntryFunction(lua_State* L, const luaL_Reg* entries, const char* key) {
  for (const luaL_Reg* entry = entries; entry->name; ++entry)
    if (std::strcmp(key, entry->name) == 0) {
      lua_pushcfunction(L, entry->func);
      return true;
    }
  return false;
}

/// The metatable of that name with the entries, left off the stack.
inline void RegisterEntries(lua_State* L, const char* metatable, const luaL_Reg* entries) {
  luaL_newmetatable(L, metatable);
  luaL_setfuncs(L, entries, 0);
  lua_pop(L, 1);
}
