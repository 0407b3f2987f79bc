// LuaSocket served from memory: its C openers and its Lua texts, loaded on require.
#include "lua/lua_preload.h"

#include <lua.hpp>

#include "lua/luasocket_texts.h"

// Debian's LuaSocket headers do not declare these for C++.
extern "C" int luaopen_socket_core(lua_State* L);
extern "C" int luaopen_mime_core(lua_State* L);

namespace {

// Upvalue 1 is the text's index; an error inside the module reaches the script that required it.
int LoadEmbeddedModule(lua_State* L) {
  const TEmbeddedText& text = kLuaSocketTexts[lua_tointeger(L, lua_upvalueindex(1))];
  const int arguments = lua_gettop(L);
  if (luaL_loadbuffer(L, text.text, text.size, text.chunk) != LUA_OK) return lua_error(L);
  lua_insert(L, 1);
  lua_call(L, arguments, 1);
  return 1;
}

const char kEmptyChunk[] = "";

int LoadEmptyModule(lua_State* L) {
  const int arguments = lua_gettop(L);
  if (luaL_loadbuffer(L, kEmptyChunk, 0, "mobdebug.lua") != LUA_OK) return lua_error(L);
  lua_insert(L, 1);
  lua_call(L, arguments, 1);
  return 1;
}

}  // namespace

void PreloadLuaSocket(lua_State* L) {
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, luaopen_socket_core);
  lua_setfield(L, -2, "socket.core");
  lua_pushcfunction(L, luaopen_mime_core);
  lua_setfield(L, -2, "mime.core");
  for (int i = 0; i < kLuaSocketTextCount; ++i) {
    lua_pushinteger(L, i);
    lua_pushcclosure(L, LoadEmbeddedModule, 1);
    lua_setfield(L, -2, kLuaSocketTexts[i].module);
  }
  lua_pushcfunction(L, LoadEmptyModule);
  lua_setfield(L, -2, "mobdebug");
  lua_pop(L, 1);
}
