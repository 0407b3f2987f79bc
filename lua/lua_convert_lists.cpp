// Lists between Lua arrays (keys 1..n) and engine vectors, object lists included.
#include <string>

#include "data/qelobjref.h"
#include "data/sprite.h"
#include "lua/lua_convert.h"
#include "lua/lua_convert_detail.h"
#include "lua/lua_object.h"
#include "lua/object_ref_text.h"

using luaconvert::TableIndex;
using luaconvert::ToInt32;

namespace {

// Walks t[1], t[2], ... (with metamethods) until nil; read(L) takes the element on top and
// says whether it fits. False at the first element that does not.
template <class Read> bool ReadArray(lua_State* L, int index, Read read) {
  // The index is made absolute once, because each element pushed later would shift a relative one.
  const int table = TableIndex(L, index);
  if (!table) return false;
  for (lua_Integer i = 1;; ++i) {
    lua_pushinteger(L, i);
    // The first nil ends the list with success, so an empty table succeeds and appends nothing,
    // and values after a hole are not reached.
    if (lua_gettable(L, table) == LUA_TNIL) {
      lua_pop(L, 1);
      return true;
    }
    // The callback must leave the stack as it got it, since the pop below removes exactly the
    // element. Elements accepted earlier stay in the output: reading {1, 2, "x"} as integers
    // appends 1 and 2, then returns false.
    const bool fits = read(L);
    lua_pop(L, 1);
    if (!fits) return false;
  }
}

// push must add exactly one value; the table is then at -2, and lua_rawseti pops the value while
// storing it under keys from 1.
template <class List, class Push> void PushArray(lua_State* L, const List& list, Push push) {
  lua_createtable(L, static_cast<int>(list.size()), 0);
  lua_Integer i = 0;
  for (const auto& element : list) {
    push(L, element);
    lua_rawseti(L, -2, ++i);
  }
}

// One element of an object list on top: a reference text or object userdata.
bool AppendObjectElement(lua_State* L, TQelObjList& out) {
  TQelObjRef handle;
  // Tests the exact type, so a number is not taken as reference text; it falls through to
  // luaL_testudata, which gives null for anything but userdata with the object metatable.
  if (lua_type(L, -1) == LUA_TSTRING) {
    if (!ParseObjectRefText(FromUTF8(lua_tostring(L, -1)), handle, true)) return false;
  } else if (auto* block = static_cast<TQuenvalineObject**>(luaL_testudata(L, -1, kObjectMetatable))) {
    // The userdata holds a pointer to the object, not the object itself, hence the extra
    // dereference.
    handle.Set(*block);
  } else {
    return false;
  }
  out.PushBack(handle, false);
  return true;
}

}  // namespace

bool LuaToBoolList(lua_State* L, int index, TBitVector& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    // No truthiness here: 0, 1 or "true" ends the read with false.
    if (lua_type(s, -1) != LUA_TBOOLEAN) return false;
    out.PushBack(lua_toboolean(s, -1) != 0);
    return true;
  });
}

bool LuaToIntList(lua_State* L, int index, std::vector<int32_t>& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    // Stricter than the fields of a point or rectangle: the string "5" is refused here, although
    // ReadIntField would read it as 5.
    if (lua_type(s, -1) != LUA_TNUMBER) return false;
    out.push_back(ToInt32(lua_tonumber(s, -1)));
    return true;
  });
}

bool LuaToFloatList(lua_State* L, int index, std::vector<float>& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  const lua_Integer length = luaL_len(L, table);
  // The length only sizes the reservation; the loop below decides where the list ends. It may
  // count past a hole, but elements after the first nil are still not read.
  if (length > 0) out.reserve(out.size() + static_cast<size_t>(length));
  for (lua_Integer i = 1;; ++i) {
    // Raw access, unlike ReadArray: elements supplied by an __index metamethod are not seen and
    // end the list as nil.
    const int type = lua_rawgeti(L, table, i);
    if (type == LUA_TNIL) {
      lua_pop(L, 1);
      return true;
    }
    if (type != LUA_TNUMBER) {
      lua_pop(L, 1);
      return false;
    }
    out.push_back(static_cast<float>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
  }
}

bool LuaToPointList(lua_State* L, int index, std::vector<TPoint>& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    TPoint point;
    // The element is on top, and -2 names it by the readers' index convention; -1 would resolve to
    // 0 and fail. Reading into a local keeps a half-read point out of the list.
    if (!LuaToPoint(s, -2, point)) return false;
    out.push_back(point);
    return true;
  });
}

bool LuaToRectList(lua_State* L, int index, std::vector<TRect>& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    TRect rect;
    if (!LuaToRect(s, -2, rect)) return false;
    out.push_back(rect);
    return true;
  });
}

bool LuaToStringList(lua_State* L, int index, std::vector<TCharString>& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    // Numbers are refused rather than converted, so {"a", 5} appends "a" and returns false.
    if (lua_type(s, -1) != LUA_TSTRING) return false;
    out.emplace_back(lua_tostring(s, -1));
    return true;
  });
}

bool LuaToTextList(lua_State* L, int index, std::vector<TTextRecord>& out) {
  return ReadArray(L, index, [&](lua_State* s) {
    // Appended first, so that a Lua error while reading leaves nothing of its own behind.
    out.emplace_back();
    if (LuaToText(s, -2, out.back())) return true;
    // LuaToText may have filled the sound before it failed, so the partial record is taken off
    // again.
    out.pop_back();
    return false;
  });
}

bool LuaToSpriteList(lua_State* L, int index, std::vector<TSprite>& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  for (lua_Integer i = 1;; ++i) {
    lua_pushinteger(L, i);
    const int type = lua_gettable(L, table);
    if (type != LUA_TTABLE) {
      lua_pop(L, 1);
      // Whatever is not a table stops the walk before LuaToSprite would index it: nil is the
      // normal end, any other type a failure.
      return type == LUA_TNIL;
    }
    out.emplace_back();
    const bool read = LuaToSprite(L, -2, out.back());
    lua_pop(L, 1);
    if (!read) {
      out.pop_back();
      return false;
    }
  }
}

bool LuaToObjectList(lua_State* L, int index, TQelObjList& out) {
  const int table = TableIndex(L, index);
  if (!table) return false;
  // The count is fixed up front instead of stopping at nil, which lets holes be passed over. If
  // the raw length of {a, nil, b} is 3, a and b are appended and b moves up to second place.
  const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, table));
  for (lua_Integer i = 1; i <= count; ++i) {
    const int type = lua_rawgeti(L, table, i);
    // Nil is tested first because AppendObjectElement would reject it and end the read.
    const bool fits = type == LUA_TNIL || AppendObjectElement(L, out);
    lua_pop(L, 1);
    if (!fits) return false;
  }
  return true;
}

void PushBoolList(lua_State* L, const TBitVector& list) {
  lua_createtable(L, static_cast<int>(list.Count()), 0);
  for (int64_t i = 0; i < list.Count(); ++i) {
    lua_pushboolean(L, list.Get(i));
    // Bits count from 0 and Lua keys from 1, so bit 0 lands in t[1].
    lua_rawseti(L, -2, i + 1);
  }
}

void PushIntList(lua_State* L, const std::vector<int32_t>& list) {
  PushArray(L, list, [](lua_State* s, int32_t value) { lua_pushinteger(s, value); });
}

void PushFloatList(lua_State* L, const std::vector<float>& list) {
  // Pushed as Lua floats, so 1 prints as "1.0" where PushIntList gives "1". Widening to double
  // shows the float's rounding: 0.1f arrives as about 0.100000001.
  PushArray(L, list, [](lua_State* s, float value) { lua_pushnumber(s, value); });
}

void PushPointList(lua_State* L, const std::vector<TPoint>& list) { PushArray(L, list, PushPoint); }
void PushRectList(lua_State* L, const std::vector<TRect>& list) { PushArray(L, list, PushRect); }
void PushTextList(lua_State* L, const std::vector<TTextRecord>& list) { PushArray(L, list, PushText); }
void PushSpriteList(lua_State* L, const std::vector<TSprite>& list) { PushArray(L, list, PushSprite); }

void PushStringList(lua_State* L, const std::vector<TCharString>& list) {
  PushArray(L, list, [](lua_State* s, const TCharString& text) { lua_pushstring(s, text.CStr()); });
}

void PushObjectList(lua_State* L, const TQelObjList& list) {
  lua_createtable(L, list.Count(), 0);
  // Attached before the elements go in; lua_rawseti bypasses metamethods, so filling the array
  // does not trigger any of them.
  luaL_setmetatable(L, kTableMetatable);
  for (int32_t i = 0; i < list.Count(); ++i) {
    PushObject(L, list.Get(i));
    lua_rawseti(L, -2, i + 1);
  }
}
