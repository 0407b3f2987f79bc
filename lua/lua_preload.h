// The modules that require finds without any file: LuaSocket's C cores and Lua texts.
#pragma once

struct lua_State;

/// Fills package.preload with "socket.core", "mime.core", LuaSocket's Lua modules and an
/// empty "mobdebug".
void PreloadLuaSocket(lua_State* L);
