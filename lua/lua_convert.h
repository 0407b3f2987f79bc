// Engine values to Lua and back: points, rectangles, sprites, language texts and their lists,
// and lists of booleans, numbers, strings and data objects.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/textrecord.h"

struct lua_State;
class TSprite;
class TQelObjList;

// Readers take the index the table will have once one more value is pushed: an absolute
// index as it is, -2 for a table on top. They leave the stack as they found it, raise no
// error of their own and return false when a field or element does not fit; what was stored
// before stays in the output. List readers append.

bool LuaToPoint(lua_State* L, int index, TPoint& out);
bool LuaToRect(lua_State* L, int index, TRect& out);
bool LuaToSprite(lua_State* L, int index, TSprite& out);
bool LuaToText(lua_State* L, int index, TTextRecord& out);
bool LuaToBoolList(lua_State* L, int index, TBitVector& out);
bool LuaToIntList(lua_State* L, int index, std::vector<int32_t>& out);
bool LuaToFloatList(lua_State* L, int index, std::vector<float>& out);
bool LuaToPointList(lua_State* L, int index, std::vector<TPoint>& out);
bool LuaToRectList(lua_State* L, int index, std::vector<TRect>& out);
bool LuaToStringList(lua_State* L, int index, std::vector<TCharString>& out);
bool LuaToTextList(lua_State* L, int index, std::vector<TTextRecord>& out);
bool LuaToSpriteList(lua_State* L, int index, std::vector<TSprite>& out);
/// Tuple or path texts and object userdata; nil holes are skipped.
bool LuaToObjectList(lua_State* L, int index, TQelObjList& out);

// Pushers add one new table.

void PushPoint(lua_State* L, const TPoint& point);
void PushRect(lua_State* L, const TRect& rect);
/// Backslashes of the path become slashes; the colour is pushed unsigned.
void PushSprite(lua_State* L, const TSprite& sprite);
void PushText(lua_State* L, const TTextRecord& text);
void PushBoolList(lua_State* L, const TBitVector& list);
void PushIntList(lua_State* L, const std::vector<int32_t>& list);
void PushFloatList(lua_State* L, const std::vector<float>& list);
void PushPointList(lua_State* L, const std::vector<TPoint>& list);
void PushRectList(lua_State* L, const std::vector<TRect>& list);
void PushStringList(lua_State* L, const std::vector<TCharString>& list);
void PushTextList(lua_State* L, const std::vector<TTextRecord>& list);
void PushSpriteList(lua_State* L, const std::vector<TSprite>& list);
/// The array carries the table metatable, which finds elements by object name.
void PushObjectList(lua_State* L, const TQelObjList& list);
