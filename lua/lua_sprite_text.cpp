// A sprite read back from its Lua text form, by the engine's Lua state that owns that form.
#include <lua.hpp>

#include "data/sprite.h"
#include "lua/lua_convert.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

bool TSprite::FromLuaString(const TString& text) {
  lua_State* L = GetLuaState();
  if (!L) return false;
  const int top = lua_gettop(L);
  RunLuaStringWithResult(ToUTF8(text), "");
  // A chunk that failed left nothing of its own: popping then would take the caller's value.
  if (lua_gettop(L) == top) return false;
  LuaToSprite(L, -2, *this);  // readers count one push ahead: -2 is the top
  lua_pop(L, 1);
  return true;
}
