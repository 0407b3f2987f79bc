// The collector's side of boxed C++ values.
#include "lua/lua_box.h"

namespace {

// Runs a boxed value's destructor once, from the collector or early through DestroyLuaBox. The
// metatable is stored under this variable's address; its value does not matter.
const char kBoxMetatableKey = 0;

void Destroy(lua_State* L, int index) {
  auto* header = static_cast<TLuaBoxHeader*>(lua_touserdata(L, index));
  if (!header || !header->destroy) return;
  void (*destroy)(void*) = header->destroy;
  // Cleared first, so a second Destroy on the block does nothing.
  header->destroy = nullptr;
  destroy(header);
}

int CollectBox(lua_State* L) {
  Destroy(L, 1);
  return 0;
}

}  // namespace

void RegisterLuaBoxes(lua_State* L) {
  luaL_newmetatable(L, kLuaBoxMetatable);
  lua_pushcfunction(L, CollectBox);
  lua_setfield(L, -2, "__gc");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kBoxMetatableKey);
}

void PushLuaBoxMetatable(lua_State* L) { lua_rawgetp(L, LUA_REGISTRYINDEX, &kBoxMetatableKey); }

void DestroyLuaBox(lua_State* L, int index) {
  // Pushing nil would shift a relative index: -1 would then mean the nil.
  index = lua_absindex(L, index);
  Destroy(L, index);
  lua_pushnil(L);
  lua_setmetatable(L, index);
}
