// Lua values read into command values by expected kind, and command values pushed to Lua.
#include "commands/command_value_lua.h"

#include <lua.hpp>

#include "base/tstring.h"
#include "commands/object_text.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "data/textrecord.h"
#include "lua/lua_box.h"
#include "lua/lua_convert.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"

namespace {

// Converts between Lua stack values and command values. Reading starts from the Lua type and
// checks it against the expected kind; strings and tables then go to their own helpers, and a
// table read as cvVariant first has its kind guessed from its fields or its first element.
// Refusals are reported by returning false, with the value left as it was. Pushing goes the other
// way, switching on the value's kind and using its getters. The table probes leave the stack as
// they found it, and the overloads without a state use the one from GetLuaState.
int FieldType(lua_State* L, int table, const char* name) {
  // Pushing the key shifts relative indices, so table must be absolute; the public functions
  // convert it before coming here.
  lua_pushstring(L, name);
  const int type = lua_gettable(L, table);
  lua_pop(L, 1);
  return type;
}

bool HasPoint(lua_State* L, int table) {
  return FieldType(L, table, "x") != LUA_TNIL && FieldType(L, table, "y") != LUA_TNIL;
}

// Every table that passes this also passes HasPoint, so callers must test for a rect first.
bool HasRect(lua_State* L, int table) {
  return HasPoint(L, table) && FieldType(L, table, "width") != LUA_TNIL &&
         FieldType(L, table, "height") != LUA_TNIL;
}

bool HasPathString(lua_State* L, int table) { return FieldType(L, table, "path") == LUA_TSTRING; }
bool HasTextString(lua_State* L, int table) { return FieldType(L, table, "text") == LUA_TSTRING; }

TCommandValueKind GuessKind(lua_State* L, int table) {
  // The order decides: {x=1,y=2,path="a"} is a sprite although it also has a point, and
  // {x=1,y=2,width=3,height=4} must be seen as a rect before the point test accepts it.
  if (HasPathString(L, table)) return cvSprite;
  if (HasRect(L, table)) return cvRect;
  if (HasPoint(L, table)) return cvPoint;
  if (HasTextString(L, table)) return cvText;
  // The first element speaks for the whole list. Whether the others fit is left to the reader of
  // the guessed kind.
  lua_pushinteger(L, 1);
  const int type = lua_gettable(L, table);
  // Stays cvVariant for a table that nothing below recognises, such as an empty one.
  TCommandValueKind kind = cvVariant;
  switch (type) {
    case LUA_TBOOLEAN: kind = cvBoolList; break;
    // Whole numbers are guessed as floats too, so {1,2} arrives as a float list; ConvertToIntList
    // can turn it into ints.
    case LUA_TNUMBER: kind = cvFloatList; break;
    case LUA_TSTRING: kind = cvStringList; break;
    case LUA_TUSERDATA: kind = cvObjectList; break;
    case LUA_TTABLE: {
      // The element was just pushed, so the top is its absolute index and stays right while the
      // probes push keys.
      const int element = lua_gettop(L);
      if (HasPathString(L, element)) kind = cvSpriteList;
      else if (HasRect(L, element)) kind = cvRectList;
      else if (HasPoint(L, element)) kind = cvPointList;
      else if (HasTextString(L, element)) kind = cvTextList;
      break;
    }
    default: break;
  }
  lua_pop(L, 1);
  return kind;
}

// A refused read stores nothing, so a fresh value stays cvNone. The record is boxed: reading
// a table can run its metamethods, and an error raised there must still free it.
template <class T> bool ReadTable(lua_State* L, int table, TCommandValue& value,
                                  bool (*read)(lua_State*, int, T&), void (TCommandValue::*set)(const T&)) {
  T& out = PushLuaBox<T>(L);
  const bool ok = read(L, table, out);
  // The setter copies the record into the value, and it has to do so before the pop, because out
  // lives in the box on the stack.
  if (ok) (value.*set)(out);
  lua_pop(L, 1);
  return ok;
}

bool TableToValue(lua_State* L, TCommandValue& value, TCommandValueKind kind, int table) {
  using V = TCommandValue;
  switch (kind) {
    case cvPoint: return ReadTable<TPoint>(L, table, value, LuaToPoint, &V::SetPoint);
    case cvRect: return ReadTable<TRect>(L, table, value, LuaToRect, &V::SetRect);
    case cvSprite: return ReadTable<TSprite>(L, table, value, LuaToSprite, &V::SetSprite);
    case cvText: return ReadTable<TTextRecord>(L, table, value, LuaToText, &V::SetText);
    case cvIntList: return ReadTable<std::vector<int32_t>>(L, table, value, LuaToIntList, &V::SetIntList);
    case cvFloatList: return ReadTable<std::vector<float>>(L, table, value, LuaToFloatList, &V::SetFloatList);
    case cvPointList: return ReadTable<std::vector<TPoint>>(L, table, value, LuaToPointList, &V::SetPointList);
    case cvRectList: return ReadTable<std::vector<TRect>>(L, table, value, LuaToRectList, &V::SetRectList);
    case cvStringList:
      return ReadTable<std::vector<TCharString>>(L, table, value, LuaToStringList, &V::SetStringList);
    // Uses the string list reader and a setter that keeps elements as given, so a "qelpath:"
    // prefix stays, unlike in a single path.
    case cvPathList: return ReadTable<std::vector<TCharString>>(L, table, value, LuaToStringList, &V::SetPathList);
    case cvSpriteList:
      return ReadTable<std::vector<TSprite>>(L, table, value, LuaToSpriteList, &V::SetSpriteList);
    case cvObjectList: return ReadTable<TQelObjList>(L, table, value, LuaToObjectList, &V::SetObjectList);
    case cvTextList:
      return ReadTable<std::vector<TTextRecord>>(L, table, value, LuaToTextList, &V::SetTextList);
    case cvBoolList: return ReadTable<TBitVector>(L, table, value, LuaToBoolList, &V::SetBoolList);
    // LuaToCommandValue replaces an expected cvVariant by the guess, so this case means the table
    // was not recognised. The read still succeeds, with an empty value.
    case cvVariant:
      value.Clear();
      return true;
    // Kinds that cannot come from a table, such as cvInt or cvString, are refused.
    default:
      return false;
  }
}

bool StringToValue(lua_State* L, TCommandValue& value, TCommandValueKind expected, int index) {
  // Strings are not turned into numbers: "12" is refused where an int or float is expected.
  if (expected != cvString && expected != cvVariant && expected != cvPath && expected != cvObject) return false;
  const TString text = FromUTF8(lua_tostring(L, index));
  if (expected == cvPath) {
    value.SetPath(text);
    return true;
  }
  if (expected != cvObject) {
    value.SetString(text);
    return true;
  }
  TQelObjRef handle;
  // An empty text skips the lookup and gives a null handle; any other text must name an object, or
  // the value stays untouched.
  if (!text.empty() && !ResolveObjectText(text, handle)) return false;
  value.SetObject(handle);
  return true;
}

}  // namespace

bool LuaToCommandValue(TCommandValue& value, TCommandValueKind expected, int index) {
  return LuaToCommandValue(GetLuaState(), value, expected, index);
}

bool LuaToCommandValue(lua_State* L, TCommandValue& value, TCommandValueKind expected, int index) {
  // Fixed once here, because the helpers push keys and boxes that would shift a negative index.
  index = lua_absindex(L, index);
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      if (expected != cvBool && expected != cvVariant) return false;
      value.SetBool(lua_toboolean(L, index));
      return true;
    case LUA_TNUMBER:
      if (expected == cvInt) {
        value.SetInt(static_cast<int32_t>(lua_tointegerx(L, index, nullptr)));
        return true;
      }
      // A number read as cvVariant becomes cvFloat even when it is whole. It is kept as a double,
      // which holds every 32-bit integer exactly, so ConvertFloatToInt can recover it.
      if (expected != cvFloat && expected != cvVariant) return false;
      value.SetFloat(lua_tonumber(L, index));
      return true;
    case LUA_TSTRING:
      return StringToValue(L, value, expected, index);
    case LUA_TTABLE:
      // The value is not touched; the table stays on the stack for the caller to read.
      if (expected == cvTable) return true;
      return TableToValue(L, value, expected == cvVariant ? GuessKind(L, index) : expected, index);
    case LUA_TUSERDATA:
      if (expected != cvObject && expected != cvVariant) return false;
      // Checked before any handle exists: the argument error unwinds past this frame.
      value.SetObject(*CheckObjectArg(L, index, false));
      return true;
    // Nil, functions, threads and light userdata match no kind, not even cvVariant.
    default:
      return false;
  }
}

void PushCommandValue(const TCommandValue& value) { PushCommandValue(GetLuaState(), value); }

void PushCommandValue(lua_State* L, const TCommandValue& value) {
  // Nothing is pushed here, not even nil, for cvNone or a heap kind without payload. A caller that
  // needs a fixed number of results must check HasPayload itself.
  if (!value.HasPayload()) return;
  switch (value.kind) {
    case cvBool: lua_pushboolean(L, value.GetBool()); break;
    case cvInt: lua_pushinteger(L, value.GetInt()); break;
    case cvFloat: lua_pushnumber(L, value.GetFloat()); break;
    case cvPoint: PushPoint(L, value.GetPoint()); break;
    case cvRect: PushRect(L, value.GetRect()); break;
    // The UTF-8 temporary lives until the end of the statement, which is long enough because
    // lua_pushstring makes its own copy.
    case cvString: lua_pushstring(L, ToUTF8(value.GetString()).c_str()); break;
    case cvPath: lua_pushstring(L, ToUTF8(value.GetPath()).c_str()); break;
    case cvSprite: PushSprite(L, value.GetSprite()); break;
    case cvObject: PushObjectRef(L, value.GetObject()); break;
    case cvText: PushText(L, value.GetText()); break;
    case cvIntList: PushIntList(L, value.GetIntList()); break;
    case cvFloatList: PushFloatList(L, value.GetFloatList()); break;
    case cvPointList: PushPointList(L, value.GetPointList()); break;
    case cvRectList: PushRectList(L, value.GetRectList()); break;
    case cvStringList: PushStringList(L, value.GetStringList()); break;
    case cvPathList: PushStringList(L, value.GetPathList()); break;
    case cvSpriteList: PushSpriteList(L, value.GetSpriteList()); break;
    case cvObjectList: PushObjectList(L, value.GetObjectList()); break;
    case cvTextList: PushTextList(L, value.GetTextList()); break;
    case cvBoolList: PushBoolList(L, value.GetBoolList()); break;
    default: break;
  }
}

// Answers cvVariant when the table is not recognised. The index must refer to a table or another
// indexable value, since the probes raise a Lua error otherwise.
TCommandValueKind GuessTableKind(int index) {
  lua_State* L = GetLuaState();
  return GuessKind(L, lua_absindex(L, index));
}

bool TableHasPoint(int index) {
  lua_State* L = GetLuaState();
  return HasPoint(L, lua_absindex(L, index));
}

bool TableHasRect(int index) {
  lua_State* L = GetLuaState();
  return HasRect(L, lua_absindex(L, index));
}

bool TableHasPathString(int index) {
  lua_State* L = GetLuaState();
  return HasPathString(L, lua_absindex(L, index));
}

bool TableHasTextString(int index) {
  lua_State* L = GetLuaState();
  return HasTextString(L, lua_absindex(L, index));
}

bool IsFlagsTable(int index) { return IsFlagsTable(GetLuaState(), index); }

bool IsFlagsTable(lua_State* L, int index) {
  index = lua_absindex(L, index);
  // The table test comes first because indexing a nil or a number would raise an error. Any value
  // but nil marks a flags table, so flags=false counts as well as flags=1.
  return lua_istable(L, index) && FieldType(L, index, "flags") != LUA_TNIL;
}
