// The movie userdata over a movie of its own, and the movies of scene objects.
#include "lua/lua_movie.h"

#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_confinement.h"
#include "lua/lua_convert.h"
#include "lua/lua_function_map.h"
#include "lua/lua_hosts.h"
#include "lua/lua_object.h"
#include "lua/lua_owning_userdata.h"
#include "scene/component_movie.h"
#include "sound/movie/movie.h"

#include <lua.hpp>

#include <cstring>

namespace {

constexpr char kMovieMetatable[] = "Quenvaline.TMovie";

int Draw(lua_State* L);
int Finish(lua_State* L);
int Seek(lua_State* L);
int GetDuration(lua_State* L);
int GetTime(lua_State* L);
int Pause(lua_State* L);
int Resume(lua_State* L);
int Index(lua_State* L);
int NewIndex(lua_State* L);

const luaL_Reg kMovieEntries[] = {
    {"draw", Draw},         {"finish", Finish},     {"seek", Seek},         {"getDuration", GetDuration},
    {"getTime", GetTime},   {"pause", Pause},       {"resume", Resume},     {"__index", Index},
    {"__newindex", NewIndex}, {"__gc", Finish},     {nullptr, nullptr},
};

TMovie** CheckBlock(lua_State* L) { return CheckOwningBlock<TMovie>(L, 1, kMovieMetatable); }

/// Null for a finished movie.
TMovie* CheckMovie(lua_State* L) { return *CheckBlock(L); }

float FloatArg(lua_State* L, int index, double fallback) {
  return static_cast<float>(luaL_optnumber(L, index, fallback));
}

int Draw(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  lua_pushboolean(L, movie->Draw(FloatArg(L, 2, 0), FloatArg(L, 3, 0), FloatArg(L, 4, -1), FloatArg(L, 5, -1)));
  return 1;
}

int Finish(lua_State* L) {
  TMovie** block = CheckBlock(L);
  if (!*block) return 0;
  (*block)->Close();
  delete *block;
  *block = nullptr;
  return 0;
}

int Seek(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  const auto seconds = static_cast<float>(luaL_checknumber(L, 2));
  if (movie) movie->Seek(seconds);
  return 0;
}

int GetDuration(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  lua_pushnumber(L, movie->GetDuration());
  return 1;
}

int GetTime(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  lua_pushnumber(L, movie->GetPosition());
  return 1;
}

// With the colon syntax and nothing more, the top of the stack is the movie itself.
int Pause(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  movie->Pause();
  return 1;
}

int Resume(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  movie->Resume();
  return 1;
}

int Index(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  if (PushEntryFunction(L, kMovieEntries, key)) return 1;
  TMovie* movie = CheckMovie(L);
  if (!movie) return 0;
  if (std::strcmp(key, "width") == 0) lua_pushnumber(L, movie->GetWidth());
  else if (std::strcmp(key, "height") == 0) lua_pushnumber(L, movie->GetHeight());
  else return 0;
  return 1;
}

unsigned char LowByte(lua_State* L, int table, int element) {
  lua_rawgeti(L, table, element);
  const auto value = static_cast<unsigned char>(lua_tointegerx(L, -1, nullptr) & 0xFF);
  lua_pop(L, 1);
  return value;
}

int NewIndex(lua_State* L) {
  TMovie* movie = CheckMovie(L);
  if (!movie || lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  const int type = lua_type(L, 3);
  if (type == LUA_TTABLE && std::strcmp(key, "color") == 0)
    movie->SetColor(LowByte(L, 3, 1), LowByte(L, 3, 2), LowByte(L, 3, 3), LowByte(L, 3, 4));
  else if (type == LUA_TNUMBER && std::strcmp(key, "blend") == 0)
    movie->SetBlend(static_cast<int>(lua_tonumber(L, 3)));
  else if (type == LUA_TBOOLEAN && std::strcmp(key, "loop") == 0)
    movie->SetLoop(lua_toboolean(L, 3));
  return 0;
}

// The call stack is taken before any value with a destructor exists: Lua errors unwind
// without running them.
int MovieOpen(lua_State* L) {
  TMovie** block = NewOwningBlock<TMovie>(L, kMovieMetatable);
  const char* path = luaL_checkstring(L, 1);
  // A failed call leaves its error text, which is kept instead.
  if (lua_getglobal(L, "debug") == LUA_TTABLE) lua_getfield(L, -1, "traceback");
  else lua_pushnil(L);
  lua_remove(L, -2);
  lua_pcall(L, 0, 1, 0);
  const char* stack = lua_tostring(L, -1);
  // A path the game may not read gives a movie that ends at its first draw, as a missing file.
  const bool permitted = LuaMayOpenMedia(L, "movieOpen", path);
  *block = OpenGameMovie(HandedTo<TLuaHosts>(L).movies, permitted ? FromUTF8(path) : TString(), false, false);
  (*block)->openingCallStack = FromUTF8(stack ? stack : "");
  lua_pop(L, 1);
  return 1;
}

bool IsSceneObject(const TQuenvalineObject* object) {
  return object && !object->IsNull() && object->GetKey().tableId == eObjects;
}

int PlayObjectMovie(lua_State* L) {
  TQuenvalineObject* object = *CheckObjectArg(L, 1, true);
  if (!IsSceneObject(object)) return 0;
  const char* path = luaL_checkstring(L, 1);
  if (!LuaMayOpenMedia(L, "playObjectMovie", path)) return 0;
  const bool blend = lua_toboolean(L, 2);
  const auto scale = static_cast<float>(luaL_checknumber(L, 3));
  TPoint position;
  LuaToPoint(L, 4, position);
  const bool loop = lua_toboolean(L, 5);
  int reference = LUA_NOREF;
  if (lua_isfunction(L, lua_gettop(L))) {
    lua_pushvalue(L, lua_gettop(L));
    reference = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  const TQelObjRef handle(object);
  TObjectMovieHost* movies = HandedTo<TLuaHosts>(L).movies;
  PlayObjectMovie(movies, handle, FromUTF8(path), blend, static_cast<float>(position.x),
                  static_cast<float>(position.y), loop, scale);
  ox_Movie* shown = reference != LUA_NOREF ? GetObjectMovie(movies, handle) : nullptr;
  if (shown && shown->GetMovie()) shown->GetMovie()->endLuaReference = reference;
  else if (reference != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, reference);
  if (shown) shown->Release();
  return 0;
}

void SetStringField(lua_State* L, const char* name, const TString& value) {
  lua_pushstring(L, ToUTF8(value).c_str());
  lua_setfield(L, -2, name);
}

int OpenedVideos(lua_State* L) {
  const std::vector<TMovie*>& movies = TMovie::OpenMovies();
  lua_createtable(L, static_cast<int>(movies.size()), 0);
  for (size_t i = 0; i < movies.size(); ++i) {
    lua_createtable(L, 0, 3);
    SetStringField(L, "video", movies[i]->GetPath());
    SetStringField(L, "file", movies[i]->GetOpenFile());
    SetStringField(L, "callstack", movies[i]->openingCallStack);
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

}  // namespace

void RegisterLuaMovies(lua_State* L, LuaFunctionMap& functions) {
  RegisterEntries(L, kMovieMetatable, kMovieEntries);
  functions["movieOpen"] = MovieOpen;
  functions["playObjectMovie"] = PlayObjectMovie;
  functions["openedVideos"] = OpenedVideos;
}
