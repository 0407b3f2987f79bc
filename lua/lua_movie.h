// Movies for scripts: the userdata "Quenvaline.TMovie" a script draws itself, movies started on
// scene objects, and the list of open movies with the Lua stack that opened each.
#pragma once

struct lua_State;
class LuaFunctionMap;

/// The metatable, and movieOpen, playObjectMovie and openedVideos into the graphics module's
/// functions.
void RegisterLuaMovies(lua_State* L, LuaFunctionMap& functions);
