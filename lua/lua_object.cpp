// The object userdata: creation and caching per object, the metatable and its metamethods.
#include "lua/lua_object.h"

#include <lua.hpp>

#include <cstring>

#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "lua/lua_box.h"
#include "lua/lua_key_cache.h"
#include "lua/lua_link_tables.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"
#include "lua/lua_table_globals.h"

using namespace luaobject;

namespace {

// The object metatable registered last and its key cache, for the identity test of
// CheckObjectArg and the metamethods' cached way; cleared when that state closes, so that no
// later table can take the old metatable's address.
struct TRegistered {
  const void* metatable = nullptr;
  luaobject::TKeyCache* cache = nullptr;
} gRegistered;

constexpr char kMethodsKey[] = "Quenvaline.ObjectMethods";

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

// What a string key means on objects, in one Lua table (upvalue 1 of __index and __newindex):
// a method (a C function), a property code (an integer), or a table from table id + 2 to the
// field id with its type in the bits above 16. Methods are found by the same single lookup
// as everything else.
enum TProperty : int { kNotProperty = 0, kPropId, kPropTableId, kPropEmpty, kPropName, kPropOrder, kPropParent,
                       kPropParentField };

TProperty PropertyOf(const char* key) {
  static const struct {
    const char* name;
    TProperty property;
  } kProperties[] = {
      {"id", kPropId},       {"tableId", kPropTableId}, {"empty", kPropEmpty},           {"name", kPropName},
      {"order", kPropOrder}, {"parent", kPropParent},   {"parentField", kPropParentField},
  };
  for (const auto& p : kProperties)
    if (std::strcmp(key, p.name) == 0) return p.property;
  return kNotProperty;
}

// Pushes the entry of the string key at index 2, making it; returns its Lua type.
int PushKeyEntry(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type != LUA_TNIL) return type;
  lua_pop(L, 1);
  const TProperty property = PropertyOf(lua_tostring(L, 2));
  if (property != kNotProperty)
    lua_pushinteger(L, property);
  else
    lua_newtable(L);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, -2);
  lua_rawset(L, lua_upvalueindex(1));
  return property != kNotProperty ? LUA_TNUMBER : LUA_TTABLE;
}

// Names that are no field are not kept, so that scripts probing many names do not fill the
// table; the entry (on top) stays while it holds a field of another table.
void ForgetUnusedEntry(lua_State* L) {
  lua_pushnil(L);
  if (lua_next(L, -2) != 0) {
    lua_pop(L, 2);
    return;
  }
  lua_pushvalue(L, 2);
  lua_pushnil(L);
  lua_rawset(L, lua_upvalueindex(1));
}

struct TCachedField {
  int32_t id;
  int32_t type;
};

TCachedField ResolveField(TQuenvalineObject* const* block, const char* key) {
  const int32_t id = ResolveLuaFieldName(block, key);
  if (!IsFieldOf(*block, id)) return {-1, -1};
  return {id, (*block)->GetFieldType(id)};
}

TKeyCache& KeyCacheOf(lua_State* L) { return *static_cast<TKeyCache*>(lua_touserdata(L, lua_upvalueindex(2))); }

// The block at index when its metatable is the registered one, else null: the metatable compared
// by identity, since this runs on every field access.
TQuenvalineObject** RegisteredBlock(lua_State* L, int index) {
  auto* block = static_cast<TQuenvalineObject**>(lua_touserdata(L, index));
  if (!block || !lua_getmetatable(L, index)) return nullptr;
  const bool registered = lua_topointer(L, -1) == gRegistered.metatable;
  lua_pop(L, 1);
  return registered ? block : nullptr;
}

TQuenvalineObject** ObjectArg(lua_State* L, int index) {
  if (TQuenvalineObject** block = RegisteredBlock(L, index)) return block;
  return static_cast<TQuenvalineObject**>(luaL_checkudata(L, index, kObjectMetatable));
}

int ForgetRegistered(lua_State* L) {
  if (lua_touserdata(L, 1) == gRegistered.cache) gRegistered = TRegistered();
  return 0;
}

// The field of the key (its entry table on top, popped) on the object; found, it is entered in
// the C-side cache too.
TCachedField CachedField(lua_State* L, TQuenvalineObject* const* block) {
  const int32_t tableId = (*block)->GetKey().tableId;
  const lua_Integer slot = tableId + 2;
  TCachedField field;
  if (lua_rawgeti(L, -1, slot) == LUA_TNUMBER) {
    const lua_Integer packed = lua_tointeger(L, -1);
    lua_pop(L, 2);
    field = {static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16)};
  } else {
    lua_pop(L, 1);
    field = ResolveField(block, lua_tostring(L, 2));
    if (field.id >= 0) {
      lua_pushinteger(L, field.id | static_cast<lua_Integer>(field.type) << 16);
      lua_rawseti(L, -2, slot);
    } else {
      ForgetUnusedEntry(L);
    }
    lua_pop(L, 1);
  }
  if (field.id >= 0) {
    size_t length = 0;
    const char* key = lua_tolstring(L, 2, &length);
    KeyCacheOf(L).SetField(key, length, tableId, field.id, field.type);
  }
  return field;
}

int PushProperty(lua_State* L, TQuenvalineObject* object, TProperty property) {
  const bool empty = IsEmptyObject(object);
  switch (property) {
    case kPropId: lua_pushinteger(L, empty ? -1 : object->GetKey().objectId); return 1;
    case kPropTableId: lua_pushinteger(L, empty ? -1 : object->GetKey().tableId); return 1;
    case kPropEmpty: lua_pushboolean(L, empty); return 1;
    default: break;
  }
  if (empty) return RaiseEmpty(L);
  switch (property) {
    case kPropName: lua_pushstring(L, object->GetName().CStr()); break;
    case kPropOrder: lua_pushinteger(L, object->GetOrder()); break;
    case kPropParent: PushObject(L, object->GetParent()); break;
    default: lua_pushinteger(L, object->GetParentField()); break;
  }
  return 1;
}

// The key table's way, which the cache falls back to and which fills it.
int IndexByKeyTable(lua_State* L) {
  const int entry = PushKeyEntry(L);
  size_t length = 0;
  const char* key = lua_tolstring(L, 2, &length);
  if (entry == LUA_TFUNCTION) {
    // Only light C functions are kept: pushing the same pointer again gives an equal value.
    const lua_CFunction method = lua_tocfunction(L, -1);
    if (method && lua_getupvalue(L, -1, 1)) {
      lua_pop(L, 1);
    } else if (method) {
      KeyCacheOf(L).SetName(key, length, TKeyCache::kMethod, 0, method);
    }
    return 1;
  }
  TQuenvalineObject* const* block = CheckObjectArg(L, 1, false);
  TQuenvalineObject* object = *block;
  if (entry == LUA_TNUMBER) {
    const auto property = static_cast<TProperty>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    KeyCacheOf(L).SetName(key, length, TKeyCache::kProperty, property, nullptr);
    return PushProperty(L, object, property);
  }
  if (IsEmptyObject(object)) return RaiseEmpty(L);
  const TCachedField field = CachedField(L, block);
  if (field.id < 0) {
    ReportUnknownField(L, object, lua_tostring(L, 2));
    return 0;
  }
  return PushFieldValue(L, object, field.id, field.type);
}

// The registered state's cache serves every state: a key address it holds is a live string
// anchored there, which no string of another state can share.
int ObjectIndex(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) {
    CheckObjectArg(L, 1, false);
    return 0;
  }
  const char* key = lua_tostring(L, 2);
  const TKeyCache* cache = gRegistered.cache;
  const TKeyCache::TName* name = cache ? cache->FindName(key) : nullptr;
  if (!name) return IndexByKeyTable(L);
  if (name->kind == TKeyCache::kMethod) {
    lua_pushcfunction(L, name->method);
    return 1;
  }
  // Anything but an object of the registered metatable goes the key table's way, with its errors.
  TQuenvalineObject** block = RegisteredBlock(L, 1);
  if (!block) return IndexByKeyTable(L);
  TQuenvalineObject* object = *block;
  if (name->kind == TKeyCache::kProperty) return PushProperty(L, object, static_cast<TProperty>(name->property));
  if (IsEmptyObject(object)) return RaiseEmpty(L);
  const TKeyCache::TField* field = cache->FindField(key, object->GetKey().tableId);
  if (!field) return IndexByKeyTable(L);
  return PushFieldValue(L, object, field->fieldId, field->type);
}

// The fixed properties are read-only, and methods hide nothing here: those names resolve as
// fields like any other. Empty objects resolve uncached: their table id is the game's.
int ObjectNewIndex(lua_State* L) {
  TQuenvalineObject** block = RegisteredBlock(L, 1);
  TQuenvalineObject* object = ObjectOrEmpty(block ? block : ObjectArg(L, 1));
  if (lua_type(L, 2) != LUA_TSTRING || !object) return 0;
  if (block && !object->IsNull()) {
    const char* key = lua_tostring(L, 2);
    const TKeyCache& cache = *gRegistered.cache;
    const TKeyCache::TName* name = cache.FindName(key);
    if (name && name->kind == TKeyCache::kFields)
      if (const TKeyCache::TField* field = cache.FindField(key, object->GetKey().tableId))
        return SetValue(L, object, field->fieldId, field->type, 3);
  }
  TCachedField field;
  if (!object->IsNull() && PushKeyEntry(L) == LUA_TTABLE) {
    field = CachedField(L, &object);
  } else {
    if (!object->IsNull()) lua_pop(L, 1);
    field = ResolveField(&object, lua_tostring(L, 2));
  }
  if (field.id < 0) {
    ReportUnknownField(L, object, lua_tostring(L, 2));
    return 0;
  }
  return SetValue(L, object, field.id, field.type, 3);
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
  // A userdata that its object still refers to is collected only while the state closes, or
  // when a script calls __gc itself; the object then gets a new userdata on its next push.
  if (const int reference = object->GetLuaRef()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    if (lua_rawequal(L, -1, 1)) {
      object->SetLuaRef(0);
      luaL_unref(L, LUA_REGISTRYINDEX, reference);
    }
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

}  // namespace

namespace luaobject {

void PushGuard(lua_State* L, lua_CFunction call) {
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, call);
  lua_setfield(L, -2, "__call");
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "new");
  lua_setmetatable(L, -2);
}

}  // namespace luaobject

void RegisterObjectMetatable(lua_State* L) {
  RegisterLuaBoxes(L);
  luaL_newmetatable(L, kObjectMetatable);
  PushGuard(L, NewUnboundObject);
  lua_setfield(L, -2, "__metatable");
  static const luaL_Reg kMetamethods[] = {
      {"__tostring", ObjectToString}, {"__gc", ObjectCollect}, {"__eq", ObjectEquals}, {nullptr, nullptr},
  };
  luaL_setfuncs(L, kMetamethods, 0);
  const void* metatable = lua_topointer(L, -1);
  // Both take the key table as upvalue 1, which AddObjectMethods fills through the registry,
  // and its C-side cache as upvalue 2.
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kMethodsKey);
  TKeyCache& cache = PushNewKeyCache(L);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, ForgetRegistered);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  gRegistered = {metatable, &cache};
  lua_pushvalue(L, -2);
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, ObjectIndex, 2);
  lua_setfield(L, -4, "__index");
  lua_pushcclosure(L, ObjectNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  AddObjectMethods(L, kObjectMethods);
  RegisterTableMetatable(L);
  InstallLuaObjectHooks();
}

void AddObjectMethods(lua_State* L, const luaL_Reg* methods) {
  lua_getfield(L, LUA_REGISTRYINDEX, kMethodsKey);
  luaL_setfuncs(L, methods, 0);
  lua_pop(L, 1);
  ClearKeyCache(L);  // a name may have meant a field before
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
  TQuenvalineObject** block = ObjectArg(L, index);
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
