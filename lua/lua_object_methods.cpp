// The methods every object answers (obj:getInt(id), obj:setValue(id, value), ...).
#include <lua.hpp>

#include "data/fieldtype.h"
#include "data/qelobjref.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/object_ref_text.h"

using namespace luaobject;

namespace {

// The object argument, taken off the stack, so that the method's own arguments start at 1.
TQuenvalineObject* TakeObject(lua_State* L) { return ObjectOrEmpty(CheckObjectArg(L, 1, true)); }

// Typed getters: a field id that is not a number gives nothing; the database's typed reads
// give their defaults (and messages) for another type or an absent field.
template <int32_t Type> int GetTyped(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  if (!object || lua_type(L, 1) != LUA_TNUMBER) return 0;
  return PushFieldValue(L, object, static_cast<int32_t>(lua_tonumber(L, 1)), Type);
}

int IsEmpty(lua_State* L) {
  TQuenvalineObject* object = *CheckObjectArg(L, 1, true);
  lua_pushboolean(L, !object || object->IsNull());
  return 1;
}

int IsAnyObject(lua_State* L) {
  TQuenvalineObject* object = *CheckObjectArg(L, 1, true);
  lua_pushboolean(L, object && object->IsAny());
  return 1;
}

int GetId(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  PushObjectId(L, object ? object->GetKey() : TObjectKey());
  return 1;
}

int GetParent(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  PushObject(L, object ? object->GetParent() : nullptr);
  return 1;
}

// Outside any Lua call, so that the handle is released on every way out.
TQuenvalineObject* WalkFrom(TQuenvalineObject* start, const char* path, bool warn) {
  TQelObjRef handle(start);
  if (!WalkObjectPath(FromUTF8(path), handle, warn)) return nullptr;
  return handle.GetRetained();
}

int GetObject(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  if (!object || lua_type(L, 1) != LUA_TSTRING) return 0;
  const bool warn = lua_type(L, 2) == LUA_TBOOLEAN ? lua_toboolean(L, 2) != 0 : true;
  TQuenvalineObject* reached = WalkFrom(object, lua_tostring(L, 1), warn);
  // The pushed userdata holds its own reference once made; ours goes after the push.
  PushObject(L, reached);
  if (reached) ReleaseObject(reached);
  return 1;
}

int GetName(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  lua_pushstring(L, object ? object->GetName().CStr() : "");
  return 1;
}

void Rename(TQuenvalineObject* object, const char* name) { object->SetName(TCharString(name)); }

int SetName(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  if (object && lua_type(L, 1) == LUA_TSTRING) Rename(object, lua_tostring(L, 1));
  return 0;
}

int SetValueMethod(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  if (!object) return 0;
  if (lua_type(L, 1) != LUA_TNUMBER) return RaiseFieldIdNotNumber(L, object);
  const auto fieldId = static_cast<int32_t>(lua_tonumber(L, 1));
  return SetValue(L, object, fieldId, object->GetFieldType(fieldId), 2);
}

int ClearLink(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  if (object && lua_type(L, 1) == LUA_TNUMBER) object->ClearLink(static_cast<int32_t>(lua_tonumber(L, 1)), true);
  return 0;
}

}  // namespace

namespace luaobject {

void PushObjectId(lua_State* L, const TObjectKey& key) {
  lua_createtable(L, 0, 2);
  lua_pushinteger(L, key.tableId);
  lua_setfield(L, -2, "tableId");
  lua_pushinteger(L, key.objectId);
  lua_setfield(L, -2, "id");
}

const luaL_Reg kObjectMethods[] = {
    {"isEmpty", IsEmpty},
    {"isAnyObject", IsAnyObject},
    {"getId", GetId},
    {"getParent", GetParent},
    {"getObject", GetObject},
    {"getName", GetName},
    {"setName", SetName},
    {"setValue", SetValueMethod},
    {"clearLink", ClearLink},
    {"getInt", GetTyped<ftInt>},
    {"getFloat", GetTyped<ftFloat>},
    {"getBool", GetTyped<ftBool>},
    {"getStr", GetTyped<ftString>},
    {"getPath", GetTyped<ftPath>},
    {"getSprite", GetTyped<ftSprite>},
    {"getRect", GetTyped<ftRect>},
    {"getPoint", GetTyped<ftPoint>},
    {"getLink", GetTyped<ftLink>},
    {"getLinks", GetTyped<ftLinkList>},
    {"getPoints", GetTyped<ftPointList>},
    {"getRects", GetTyped<ftRectList>},
    {"getSprites", GetTyped<ftSpriteList>},
    {"getBools", GetTyped<ftBoolList>},
    {"getPaths", GetTyped<ftPathList>},
    {"getInts", GetTyped<ftIntList>},
    {"getFloats", GetTyped<ftFloatList>},
    {"getTexts", GetTyped<ftRecordList>},
    {nullptr, nullptr},
};

}  // namespace luaobject
