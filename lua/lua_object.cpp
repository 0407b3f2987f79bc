// The object userdata: creation and caching per object, the metatable and its metamethods.
#include "lua/lua_object.h"

#include <lua.hpp>

#include <cstring>

#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "lua/lua_box.h"
#include "lua/lua_link_tables.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"

using namespace luaobject;

namespace {

constexpr int kActiveTexts = 24, kActiveActions = 25, kActiveAnimations = 26;
constexpr int kTexts = 14, kActions = 7, kAnimations = 9;

int RaiseEmpty(lua_State* L) {
  lua_pushstring(L, "error: object is empty");
  return lua_error(L);
}

bool IsEmptyObject(const TQuenvalineObject* object) { return !object || object->IsNull(); }

bool IsFieldOf(const TQuenvalineObject* object, int32_t id) {
  return id >= 0 && object->GetTypeGroup() && object->GetTypeGroup()->FindField(id);
}

int32_t FindJoined(const std::string& prefix, const char* name, size_t length) {
  static char joined[512];  // the one buffer of the resolution
  if (prefix.size() + length >= sizeof joined) return -1;
  std::memcpy(joined, prefix.data(), prefix.size());
  std::memcpy(joined + prefix.size(), name, length + 1);
  return FindXMLNameIdChars(joined, static_cast<int32_t>(prefix.size() + length));
}

// The fixed properties; false when the key is none of them.
bool PushProperty(lua_State* L, TQuenvalineObject* object, const char* key) {
  if (std::strcmp(key, "name") == 0) {
    lua_pushstring(L, object->GetName().CStr());
  } else if (std::strcmp(key, "order") == 0) {
    lua_pushinteger(L, object->GetOrder());
  } else if (std::strcmp(key, "parent") == 0) {
    PushObject(L, object->GetParent());
  } else if (std::strcmp(key, "parentField") == 0) {
    lua_pushinteger(L, object->GetParentField());
  } else {
    return false;
  }
  return true;
}

// Upvalue 1: the method table.
int ObjectIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
  }
  TQuenvalineObject* const* block = CheckObjectArg(L, 1, false);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  TQuenvalineObject* object = *block;
  const bool empty = IsEmptyObject(object);
  if (std::strcmp(key, "id") == 0) {
    lua_pushinteger(L, empty ? -1 : object->GetKey().objectId);
    return 1;
  }
  if (std::strcmp(key, "tableId") == 0) {
    lua_pushinteger(L, empty ? -1 : object->GetKey().tableId);
    return 1;
  }
  if (std::strcmp(key, "empty") == 0) {
    lua_pushboolean(L, empty);
    return 1;
  }
  if (empty) return RaiseEmpty(L);
  if (PushProperty(L, object, key)) return 1;
  const int32_t fieldId = ResolveLuaFieldName(block, key);
  if (!IsFieldOf(object, fieldId)) {
    ReportUnknownField(L, object, key);
    return 0;
  }
  return PushFieldValue(L, object, fieldId, object->GetFieldType(fieldId));
}

int ObjectNewIndex(lua_State* L) {
  TQuenvalineObject* const* block = CheckObjectArg(L, 1, false);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  TQuenvalineObject* object = *block;
  // A write to an empty object would be lost; it fails as loudly as a read.
  if (IsEmptyObject(object)) return RaiseEmpty(L);
  const char* key = lua_tostring(L, 2);
  const int32_t fieldId = ResolveLuaFieldName(block, key);
  if (!IsFieldOf(object, fieldId)) {
    ReportUnknownField(L, object, key);
    return 0;
  }
  return SetValue(L, object, fieldId, 3);
}

int ObjectToString(lua_State* L) {
  TQuenvalineObject* object = *CheckObjectArg(L, 1, false);
  if (IsEmptyObject(object)) {
    lua_pushstring(L, "---Empty---");
  } else {
    const TObjectKey& key = object->GetKey();
    lua_pushfstring(L, "%s (%d,%d)", object->GetName().CStr(), key.tableId, key.objectId);
  }
  return 1;
}

int ObjectEquals(lua_State* L) {
  TQuenvalineObject* a = *CheckObjectArg(L, 1, false);
  TQuenvalineObject* b = *CheckObjectArg(L, 2, false);
  lua_pushboolean(L, a && b && a->GetKey() == b->GetKey());
  return 1;
}

int ObjectCollect(lua_State* L) {
  auto* block = static_cast<TQuenvalineObject**>(luaL_checkudata(L, 1, kObjectMetatable));
  TQuenvalineObject* object = *block;
  if (!object) return 0;
  *block = nullptr;
  // Only while the state closes is a userdata collected that its object still refers to.
  if (const int reference = object->GetLuaRef()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    if (lua_rawequal(L, -1, 1)) object->SetLuaRef(0);
    lua_pop(L, 1);
  }
  ReleaseObject(object);
  return 0;
}

int NewUnboundObject(lua_State* L) {
  auto* block = static_cast<TQuenvalineObject**>(lua_newuserdata(L, sizeof(TQuenvalineObject*)));
  *block = nullptr;
  luaL_setmetatable(L, kObjectMetatable);
  return 1;
}

// What getmetatable gives for an object: a guard with "__call", whose own metatable's "new"
// is the real metatable (at -2).
void PushGuard(lua_State* L) {
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, NewUnboundObject);
  lua_setfield(L, -2, "__call");
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "new");
  lua_setmetatable(L, -2);
}

}  // namespace

void RegisterObjectMetatable(lua_State* L) {
  RegisterLuaBoxes(L);
  luaL_newmetatable(L, kObjectMetatable);
  PushGuard(L);
  lua_setfield(L, -2, "__metatable");
  static const luaL_Reg kMetamethods[] = {
      {"__tostring", ObjectToString}, {"__newindex", ObjectNewIndex}, {"__gc", ObjectCollect},
      {"__eq", ObjectEquals},         {nullptr, nullptr},
  };
  luaL_setfuncs(L, kMetamethods, 0);
  lua_newtable(L);  // the method table, shared with AddObjectMethods through the registry
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, "Quenvaline.ObjectMethods");
  lua_pushcclosure(L, ObjectIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  AddObjectMethods(L, kObjectMethods);
  luaL_newmetatable(L, kTableMetatable);
  lua_pop(L, 1);
  InstallLuaObjectHooks();
}

void AddObjectMethods(lua_State* L, const luaL_Reg* methods) {
  lua_getfield(L, LUA_REGISTRYINDEX, "Quenvaline.ObjectMethods");
  luaL_setfuncs(L, methods, 0);
  lua_pop(L, 1);
}

void PushObject(lua_State* L, TQuenvalineObject* object) {
  if (!object) {
    TQuenvaline* database = GetLuaGameData();
    object = database ? database->GetNullObject() : nullptr;
    if (!object) {
      NewUnboundObject(L);
      return;
    }
  }
  if (const int reference = object->GetLuaRef()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    return;
  }
  auto* block = static_cast<TQuenvalineObject**>(lua_newuserdata(L, sizeof(TQuenvalineObject*)));
  *block = nullptr;
  luaL_setmetatable(L, kObjectMetatable);
  RetainObject(object);
  *block = object;
  const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
  object->SetLuaRef(reference);
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
}

void PushObjectRef(lua_State* L, const TQelObjRef& handle) { PushObject(L, handle.Get()); }

void LuaPushObjectRef(const TQelObjRef& handle) {
  if (lua_State* L = GetLuaState()) PushObjectRef(L, handle);
}

TQuenvalineObject** CheckObjectArg(lua_State* L, int index, bool remove) {
  auto* block = static_cast<TQuenvalineObject**>(luaL_checkudata(L, index, kObjectMetatable));
  if (remove) lua_remove(L, index);
  return block;
}

bool LuaToObjectRef(TQelObjRef& handle, int index) {
  lua_State* L = GetLuaState();
  if (!L) return false;
  handle.Set(*CheckObjectArg(L, index, false));
  return true;
}

TQuenvalineObject* ObjectOrEmpty(TQuenvalineObject* const* block) {
  if (*block) return *block;
  TQuenvaline* database = GetLuaGameData();
  return database ? database->GetNullObject() : nullptr;
}

int32_t ResolveLuaFieldName(TQuenvalineObject* const* block, const char* name) {
  TQuenvalineObject* object = *block;
  TQuenvaline* database = GetLuaGameData();
  if (!object || !database || !name) return -1;
  if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z') ++name;
  const size_t length = std::strlen(name);
  const int32_t tableId = object->GetKey().tableId;
  int32_t id = FindJoined(database->GetTableSingularName(tableId, false), name, length);
  if (IsFieldOf(object, id)) return id;
  id = FindXMLNameIdChars(name, static_cast<int32_t>(length));
  if (IsFieldOf(object, id)) return id;
  const int dataTable = tableId == kActiveTexts     ? kTexts
                        : tableId == kActiveActions ? kActions
                        : tableId == kActiveAnimations ? kAnimations
                                                       : -2;
  if (dataTable == -2) return -1;
  return FindJoined(database->GetTableSingularName(dataTable, false), name, length);
}
