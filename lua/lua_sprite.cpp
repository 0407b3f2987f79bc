// The sprite userdata: construction, path and position, and the picture's size as uploaded.
#include "lua/lua_sprite.h"

#include <lua.hpp>

#include <string>

#include "assets/pictures/pictureio.h"
#include "base/filename.h"
#include "data/sprite.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"
#include "lua/lua_box.h"
#include "lua/lua_confinement.h"
#include "lua/lua_convert.h"
#include "lua/lua_convert_detail.h"

namespace {

// The userdata block holds the one pointer to its sprite; null once collected.
TSprite** NewSpriteBlock(lua_State* L) {
  auto* block = static_cast<TSprite**>(lua_newuserdata(L, sizeof(TSprite*)));
  *block = nullptr;
  luaL_setmetatable(L, kSpriteMetatable);
  return block;
}

wxFileName ScriptPath(const char* text, size_t length) {
  wxFileName path(FromUTF8(std::string(text, length)));
  path.NormalizeSeparators();
  return path;
}

// Pushes the path with backslashes as slashes, however it was stored.
const char* PushShownPath(lua_State* L, const TSprite& sprite) {
  lua_pushstring(L, sprite.GetPath().CStr());
  const char* shown = luaL_gsub(L, lua_tostring(L, -1), "\\", "/");
  lua_remove(L, -2);
  return shown;
}

// Lua errors unwind without destructors: the userdata exists before any C++ value.
int CreateSprite(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  TSprite** block = NewSpriteBlock(L);
  *block = new TSprite(ScriptPath(text, length));
  return 1;
}

// As a method of the methods table, the table itself comes first.
int CallConstructor(lua_State* L) {
  if (lua_istable(L, 1)) lua_remove(L, 1);
  return CreateSprite(L);
}

int SpriteToString(lua_State* L) {
  const TSprite& sprite = *CheckSpriteArg(L, 1);
  if (sprite.IsPathEmpty()) {
    lua_pushliteral(L, "Sprite: Empty");
    return 1;
  }
  const char* path = PushShownPath(L, sprite);
  lua_pushfstring(L, "Sprite: path %s, width %d, height %d, pos (%d,%d)", path, sprite.GetWidth(),
                  sprite.GetHeight(), sprite.GetPosition().x, sprite.GetPosition().y);
  return 1;
}

int CollectSprite(lua_State* L) {
  auto* block = static_cast<TSprite**>(luaL_checkudata(L, 1, kSpriteMetatable));
  delete *block;
  *block = nullptr;
  return 0;
}

int SetPath(lua_State* L) {
  TSprite* sprite = CheckSpriteArg(L, 1);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  size_t length = 0;
  const char* text = lua_tolstring(L, 2, &length);
  sprite->GetPath().Assign(ScriptPath(text, length));
  return 0;
}

int GetPath(lua_State* L) {
  PushShownPath(L, *CheckSpriteArg(L, 1));
  return 1;
}

// Calls back with the uploaded picture of the sprite, or null when it cannot be had, as for a
// path the game may not read. A picture made for the question lives in a box, which a Lua
// error in the answer still frees.
template <class Answer> int WithUploadedPicture(lua_State* L, Answer answer) {
  TSprite* sprite = CheckSpriteArg(L, 1);
  if (!LuaMayOpenMedia(L, "sprite", sprite->GetPath().CStr())) return answer(nullptr);
  if (sprite->GetTransparency() == eTransparencyUndefined) {
    sprite->SetTransparency(eTransparencyAlpha);
    sprite->SetTransparentColor(0);
  }
  TPictureIO& picture = PushLuaBox<TPictureIO>(L);
  static_cast<TSprite&>(picture) = *sprite;
  picture.SetSize(0, 0);
  const TAtlasSprite* uploaded = gRenderer ? gRenderer->FindCachedSprite(picture.GetCacheKey()) : nullptr;
  if (!uploaded && !sprite->IsPathEmpty() && picture.EnsureLoaded(eLoadUpload)) uploaded = picture.GetAtlasSprite();
  const int results = answer(uploaded);
  DestroyLuaBox(L, -1 - results);
  lua_remove(L, -1 - results);
  return results;
}

int GetSize(lua_State* L) {
  return WithUploadedPicture(L, [L](const TAtlasSprite* uploaded) {
    PushPoint(L, uploaded ? TPoint(uploaded->width, uploaded->height) : TPoint(-1, -1));
    return 1;
  });
}

// The first part's corners, the second being its last pixel inside.
int GetInnerRect(lua_State* L) {
  return WithUploadedPicture(L, [L](const TAtlasSprite* uploaded) {
    if (!uploaded || uploaded->parts.empty()) return 0;
    const TAtlasPart& part = *uploaded->parts.front();
    PushRect(L, TRect(part.sourceLeft, part.sourceTop, part.sourceRight - 1 - part.sourceLeft,
                      part.sourceBottom - 1 - part.sourceTop));
    return 1;
  });
}

int NumberField(lua_State* L, const char* name) {
  lua_getfield(L, 2, name);
  const int32_t value = luaconvert::ToInt32(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return value;
}

int SetPosition(lua_State* L) {
  TSprite* sprite = CheckSpriteArg(L, 1);
  if (!lua_istable(L, 2)) return 0;
  sprite->SetPosition(TPoint(NumberField(L, "x"), NumberField(L, "y")));
  return 0;
}

int GetPosition(lua_State* L) {
  PushPoint(L, CheckSpriteArg(L, 1)->GetPosition());
  return 1;
}

}  // namespace

void RegisterSpriteMetatable(lua_State* L) {
  static const luaL_Reg kMethods[] = {
      {"__call", CallConstructor}, {"__tostring", SpriteToString}, {"__gc", CollectSprite},
      {"setPath", SetPath},        {"getPath", GetPath},           {"getSize", GetSize},
      {"getInnerRect", GetInnerRect}, {"setPosition", SetPosition}, {"getPosition", GetPosition},
      {nullptr, nullptr},
  };
  luaL_newmetatable(L, kSpriteMetatable);
  luaL_newlib(L, kMethods);
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "new");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "__metatable");
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, SpriteToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, CollectSprite);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
  lua_register(L, "createSprite", CreateSprite);
}

void PushSpriteUserdata(lua_State* L, const TSprite& sprite) {
  TSprite** block = NewSpriteBlock(L);
  *block = new TSprite(sprite);
}

TSprite* CheckSpriteArg(lua_State* L, int index) {
  auto* block = static_cast<TSprite**>(luaL_checkudata(L, index, kSpriteMetatable));
  if (!*block) luaL_argerror(L, index, "sprite already collected");
  return *block;
}
