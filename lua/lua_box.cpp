// The collector's side of boxed C++ values.
#include "lua/lua_box.h"

namespace {

int CollectBox(lua_State* L) {
  auto* header = static_cast<TLuaBoxHeader*>(lua_touserdata(L, 1));
  if (!header || !header->destroy) return 0;
  void (*destroy)(void*) = header->destroy;
  header->destroy = nullptr;
  destroy(header);
  return 0;
}

}  // namespace

void RegisterLuaBoxes(lua_State* L) {
  luaL_newmetatable(L, kLuaBoxMetatable);
  lua_pushcfunction(L, CollectBox);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}
