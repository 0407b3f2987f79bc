// Link-list arrays built once per object and field and kept in the registry until the field
// is written or the object goes.
#include "lua/lua_link_tables.h"

#include <lua.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "data/qelobjlist.h"
#include "data/scripthooks.h"
#include "lua/lua_box.h"
#include "lua/lua_convert.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"

namespace {

struct TCachedLinkTable {
  int32_t fieldId;
  int32_t reference;
};

std::unordered_map<int64_t, std::vector<TCachedLinkTable>>& LinkTableCache() {
  static std::unordered_map<int64_t, std::vector<TCachedLinkTable>> cache;
  return cache;
}

int64_t CacheKey(const TObjectKey& key) {
  return static_cast<int64_t>(static_cast<uint32_t>(key.tableId)) << 32 | static_cast<uint32_t>(key.objectId);
}

// The array (on top) gets a metatable of its own whose __index is a table from each name to
// its object: list.Door then stays inside the VM, as fast as a field of a plain table. Filled
// from the last element to the first, so that the first of equal names wins; getmetatable
// still gives the guard of the table metatable.
void IndexNames(lua_State* L, const TQelObjList& objects) {
  lua_createtable(L, 0, 2);
  luaL_getmetatable(L, kTableMetatable);
  lua_getfield(L, -1, "__metatable");
  lua_setfield(L, -3, "__metatable");
  lua_pop(L, 1);
  lua_createtable(L, 0, objects.Count());
  for (int32_t i = objects.Count(); i-- > 0;) {
    TQuenvalineObject* object = objects.Get(i);
    if (!object) continue;
    lua_pushstring(L, object->GetName().CStr());
    lua_rawgeti(L, -4, i + 1);
    lua_rawset(L, -3);
  }
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
}

void ReleaseCached(lua_State* L, const TCachedLinkTable& cached) { luaL_unref(L, LUA_REGISTRYINDEX, cached.reference); }

void UnrefObject(const TObjectKey& key, int32_t reference) {
  lua_State* L = GetLuaState();
  if (!L) return;
  luaL_unref(L, LUA_REGISTRYINDEX, reference);
  ReleaseLinkTables(key, -1);
}

}  // namespace

void PushLinkTable(lua_State* L, TQuenvalineObject* object, int32_t fieldId) {
  if (const int32_t reference = FindCachedLinkTable(object->GetKey(), fieldId)) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    return;
  }
  TQelObjList& objects = PushLuaBox<TQelObjList>(L);
  object->GetLinkList(fieldId, kStoredOrder, objects);
  PushObjectList(L, objects);
  IndexNames(L, objects);
  lua_pushvalue(L, -1);
  const int32_t reference = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_remove(L, -2);  // the box
  LinkTableCache()[CacheKey(object->GetKey())].push_back({fieldId, reference});
}

int32_t FindCachedLinkTable(const TObjectKey& key, int32_t fieldId) {
  const auto entry = LinkTableCache().find(CacheKey(key));
  if (entry == LinkTableCache().end()) return 0;
  for (const TCachedLinkTable& cached : entry->second)
    if (cached.fieldId == fieldId) return cached.reference;
  return 0;
}

void ReleaseLinkTables(const TObjectKey& key, int32_t fieldId) {
  auto& cache = LinkTableCache();
  if (key.IsEmpty()) {
    cache.clear();
    return;
  }
  lua_State* L = GetLuaState();
  const auto entry = cache.find(CacheKey(key));
  if (!L || entry == cache.end()) return;
  std::vector<TCachedLinkTable>& tables = entry->second;
  if (fieldId == -1) {
    for (const TCachedLinkTable& cached : tables) ReleaseCached(L, cached);
    cache.erase(entry);
    return;
  }
  for (auto it = tables.begin(); it != tables.end(); ++it)
    if (it->fieldId == fieldId) {
      ReleaseCached(L, *it);
      tables.erase(it);
      return;
    }
}

namespace {

class TLuaStateObjectHooks final : public TLuaObjectHooks {
public:
  void UnrefObject(const TObjectKey& key, int32_t reference) override { ::UnrefObject(key, reference); }
  void ReleaseRefs(const TObjectKey& key, int32_t index) override { ReleaseLinkTables(key, index); }
};

}  // namespace

void InstallLuaObjectHooks() {
  static TLuaStateObjectHooks hooks;
  gLuaObjectHooks.Install(&hooks);
}

void ForgetLuaObjectHooks() {
  gLuaObjectHooks.Install(nullptr);
  LinkTableCache().clear();
}
