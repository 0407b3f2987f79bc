// The C-side cache of the object metamethods' string keys.
#include "lua/lua_key_cache.h"

#include <cstring>
#include <new>

namespace luaobject {

namespace {

constexpr char kKeyCacheKey[] = "Quenvaline.ObjectKeyCache";

}  // namespace

void TKeyCache::SetName(const char* key, size_t length, TKind kind, int32_t property, lua_CFunction method) {
  if (length > kMaxShortLength) return;
  names[NameSlot(key)] = {key, kind, property, method};
}

// The length is tested here too, since SetName's early return would not keep the field entry from
// being written.
void TKeyCache::SetField(const char* key, size_t length, int32_t tableId, int32_t fieldId, int32_t type) {
  if (length > kMaxShortLength) return;
  SetName(key, length, kFields, 0, nullptr);
  fields[FieldSlot(key, tableId)] = {key, tableId, fieldId, type};
}

// Zeroed slots hold a null key, which no string's address equals, so every lookup misses.
void TKeyCache::Clear() {
  std::memset(names, 0, sizeof names);
  std::memset(fields, 0, sizeof fields);
}

// The placement new leaves both arrays uninitialized, so Clear must come before any lookup. The
// registry's reference also keeps the userdata from being collected.
TKeyCache& PushNewKeyCache(lua_State* L) {
  auto* cache = new (lua_newuserdata(L, sizeof(TKeyCache))) TKeyCache;
  cache->Clear();
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kKeyCacheKey);
  return *cache;
}

// Does nothing when the registry holds no cache: lua_touserdata returns null for nil.
void ClearKeyCache(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kKeyCacheKey);
  if (auto* cache = static_cast<TKeyCache*>(lua_touserdata(L, -1))) cache->Clear();
  lua_pop(L, 1);
}

}  // namespace luaobject
