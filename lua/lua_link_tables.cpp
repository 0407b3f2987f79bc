// Link-list arrays built once per object and field and kept in the registry until the field
// is written or the object goes.
#include "lua/lua_link_tables.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/hashmap.h"
#include "data/qelobjlist.h"
#include "data/scripthooks.h"
#include "lua/lua_box.h"
#include "lua/lua_convert.h"
#include "lua/lua_state.h"

namespace {

struct TCachedLinkTable {
  int32_t fieldId;
  int32_t reference;
};

using TNameIndex = TStringHashMap<std::string, int32_t>;

std::unordered_map<int64_t, std::vector<TCachedLinkTable>>& LinkTableCache() {
  static std::unordered_map<int64_t, std::vector<TCachedLinkTable>> cache;
  return cache;
}

std::unordered_map<const void*, std::unique_ptr<TNameIndex>>& LinkTableNameIndex() {
  static std::unordered_map<const void*, std::unique_ptr<TNameIndex>> index;
  return index;
}

int64_t CacheKey(const TObjectKey& key) {
  return static_cast<int64_t>(static_cast<uint32_t>(key.tableId)) << 32 | static_cast<uint32_t>(key.objectId);
}

// Filled from the last element to the first, so that the first of equal names wins.
void IndexNames(lua_State* L, const TQelObjList& objects) {
  auto index = std::make_unique<TNameIndex>(128);
  for (int32_t i = objects.Count(); i-- > 0;)
    if (TQuenvalineObject* object = objects.Get(i)) index->Set(object->GetName().CStr(), i + 1);
  LinkTableNameIndex()[lua_topointer(L, -1)] = std::move(index);
}

void ReleaseCached(lua_State* L, const TCachedLinkTable& cached) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cached.reference);
  LinkTableNameIndex().erase(lua_topointer(L, -1));
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, cached.reference);
}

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

int32_t FindLinkTableName(const void* array, const char* name) {
  const auto index = LinkTableNameIndex().find(array);
  if (index == LinkTableNameIndex().end()) return 0;
  const TNameIndex::Node* node = index->second->Find(name);
  return node ? node->value : 0;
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
  LinkTableNameIndex().clear();
}
