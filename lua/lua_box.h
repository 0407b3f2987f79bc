// C++ values kept in Lua userdata, so that a Lua error that unwinds past them still frees them
// (Lua errors long-jump over C++ frames; the collector runs the destructor instead).
#pragma once

#include <lua.hpp>

#include <new>

struct TLuaBoxHeader {
  void (*destroy)(void* block);  // given the start of the userdata
};

/// The metatable of boxes; RegisterLuaBoxes creates it once per state.
inline constexpr char kLuaBoxMetatable[] = "Quenvaline.Box";
void RegisterLuaBoxes(lua_State* L);
/// The metatable by a light key: cheaper than by name, and boxes are made on every command call.
void PushLuaBoxMetatable(lua_State* L);

/// Pushes a userdata holding a default-constructed T and returns it; pop the box when done.
template <class T> T& PushLuaBox(lua_State* L) {
  constexpr size_t offset = (sizeof(TLuaBoxHeader) + alignof(T) - 1) / alignof(T) * alignof(T);
  void* block = lua_newuserdata(L, offset + sizeof(T));
  auto* header = static_cast<TLuaBoxHeader*>(block);
  header->destroy = nullptr;
  PushLuaBoxMetatable(L);
  lua_setmetatable(L, -2);
  T* value = new (static_cast<char*>(block) + offset) T();
  header->destroy = [](void* start) { reinterpret_cast<T*>(static_cast<char*>(start) + offset)->~T(); };
  return *value;
}

/// Destroys the boxed value now and takes the box's metatable, so the collector has only the
/// block left to free (a finalizer costs a call); for a box whose value is done before the
/// function returns.
void DestroyLuaBox(lua_State* L, int index);
