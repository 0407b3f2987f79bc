// Points, rectangles, sprites and language texts between Lua tables and engine values.
#include "lua/lua_convert.h"

#include <string>

#include "data/sprite.h"
#include "lua/lua_convert_detail.h"

using luaconvert::TableIndex;
using luaconvert::ToInt32;

namespace {

// Pushes t[name] with metamethods; the caller pops it.
int GetField(lua_State* L, int table, const char* name) {
  // The key sits above the table while the lookup runs, so a relative table index would point one
  // slot off. Callers pass the absolute index from TableIndex.
  lua_pushstring(L, name);
  return lua_gettable(L, table);
}

// A number, or a string that reads as one; anything else counts as 0. False for nil.
bool ReadIntField(lua_State* L, int table, const char* name, int32_t& out) {
  // Nil leaves out untouched, so a caller can tell a missing field from one that reads as 0.
  if (GetField(L, table, name) == LUA_TNIL) {
    lua_pop(L, 1);
    return false;
  }
  int isNumber = 0;
  const lua_Number number = lua_tonumberx(L, -1, &isNumber);
  // A field of 3.9 gives 3, "12" gives 12, true gives 0, and 1e12 is clamped to 2147483647.
  out = isNumber ? ToInt32(number) : 0;
  lua_pop(L, 1);
  return true;
}

// The top value when it is of Lua type number.
bool TopNumber(lua_State* L, lua_Number& out) {
  if (lua_type(L, -1) != LUA_TNUMBER) return false;
  out = lua_tonumber(L, -1);
  return true;
}

void SetIntField(lua_State* L, const char* name, lua_Integer value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, name);
}

void SetStringField(lua_State* L, const char* name, const TCharString& value) {
  lua_pushstring(L, value.CStr());
  lua_setfield(L, -2, name);
}

}  // namespace

bool LuaToPoint(lua_State* L, int index, TPoint& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  // Reading stops at the first missing field: {x=5} stores 5 in out.x, leaves out.y alone and
  // returns false.
  return ReadIntField(L, table, "x", out.x) && ReadIntField(L, table, "y", out.y);
}

bool LuaToRect(lua_State* L, int index, TRect& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  return ReadIntField(L, table, "x", out.x) && ReadIntField(L, table, "y", out.y) &&
         ReadIntField(L, table, "width", out.width) && ReadIntField(L, table, "height", out.height);
}

bool LuaToSprite(lua_State* L, int index, TSprite& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  if (GetField(L, table, "path") == LUA_TNIL) {
    lua_pop(L, 1);
    return false;
  }
  out.GetPath().Assign(lua_tostring(L, -1));
  lua_pop(L, 1);

  TPoint position;
  // With the position table on top, -2 resolves to its own slot. The result is ignored, so a
  // position without y still passes on its x, and a sprite without a position table gets the
  // default point.
  if (GetField(L, table, "position") == LUA_TTABLE) LuaToPoint(L, -2, position);
  lua_pop(L, 1);
  out.SetPosition(position);

  int32_t mode = -1;
  GetField(L, table, "transparency");
  // Only a real number counts: the string "2" leaves -1. A float with a fraction has no integer
  // form, so 1.5 becomes 0 while 2.0 becomes 2.
  if (lua_type(L, -1) == LUA_TNUMBER) mode = static_cast<int32_t>(lua_tointeger(L, -1));
  lua_pop(L, 1);

  int64_t color = -1;
  lua_Number number = 0;
  GetField(L, table, "transpcolor");
  if (TopNumber(L, number)) color = static_cast<int64_t>(number);
  lua_pop(L, 1);
  // Going through 64 bits and then unsigned keeps the low 32 bits of a colour above the int32
  // range: 4294967295 arrives as -1, which PushSprite turns back into 4294967295.
  out.SetTransparency(mode, static_cast<int32_t>(static_cast<uint32_t>(color)));

  int64_t pause = -1;
  GetField(L, table, "pause");
  if (TopNumber(L, number)) pause = static_cast<int64_t>(number);
  lua_pop(L, 1);
  out.SetPause(static_cast<int32_t>(pause));
  return true;
}

bool LuaToText(lua_State* L, int index, TTextRecord& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  if (GetField(L, table, "sound") == LUA_TNIL) {
    lua_pop(L, 1);
    return false;
  }
  // Stored before text is looked up, so a table with sound but no text returns false with
  // speechPath already replaced.
  out.speechPath.Assign(lua_tostring(L, -1));
  lua_pop(L, 1);
  if (GetField(L, table, "text") == LUA_TNIL) {
    lua_pop(L, 1);
    return false;
  }
  out.text.Assign(lua_tostring(L, -1));
  lua_pop(L, 1);
  lua_Number number = 0;
  GetField(L, table, "language");
  // The language is optional: a missing or non-number value gives -1 and the read still succeeds.
  out.language = TopNumber(L, number) ? ToInt32(number) : -1;
  lua_pop(L, 1);
  return true;
}

void PushPoint(lua_State* L, const TPoint& point) {
  lua_createtable(L, 0, 2);
  SetIntField(L, "x", point.x);
  SetIntField(L, "y", point.y);
}

void PushRect(lua_State* L, const TRect& rect) {
  lua_createtable(L, 0, 4);
  SetIntField(L, "x", rect.x);
  SetIntField(L, "y", rect.y);
  SetIntField(L, "width", rect.width);
  SetIntField(L, "height", rect.height);
}

void PushSprite(lua_State* L, const TSprite& sprite) {
  lua_createtable(L, 0, 5);
  luaL_Buffer path;
  // The buffer may keep values of its own on the stack until luaL_pushresult, so nothing else may
  // be pushed or popped in the loop.
  luaL_buffinit(L, &path);
  for (const char* c = sprite.GetPath().CStr(); *c; ++c) luaL_addchar(&path, *c == '\\' ? '/' : *c);
  luaL_pushresult(&path);
  lua_setfield(L, -2, "path");
  PushPoint(L, sprite.GetPosition());
  lua_setfield(L, -2, "position");
  SetIntField(L, "transparency", sprite.GetTransparency());
  // Widened from uint32_t, so that a stored -1 reaches scripts as 4294967295 and not as a negative
  // number.
  SetIntField(L, "transpcolor", static_cast<uint32_t>(sprite.GetTransparentColor()));
  SetIntField(L, "pause", sprite.GetPause());
}

void PushText(lua_State* L, const TTextRecord& text) {
  lua_createtable(L, 0, 3);
  SetStringField(L, "text", text.text);
  SetStringField(L, "sound", text.speechPath);
  SetIntField(L, "language", text.language);
}
