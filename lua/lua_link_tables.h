// The Lua arrays of link-list fields, cached per object and field, with their name index.
#pragma once

#include <cstdint>

struct lua_State;
class TQuenvalineObject;
struct TObjectKey;

/// Pushes the field's array: the cached one, else a new one that is cached and indexed by name
/// (list.Door finds the first object of that name).
void PushLinkTable(lua_State* L, TQuenvalineObject* object, int32_t fieldId);
/// The registry reference cached for the key and field; 0 when none.
int32_t FindCachedLinkTable(const TObjectKey& key, int32_t fieldId);
/// Index -1 forgets every array of the key, another that field's; the key (-1,-1) forgets the
/// cache without touching the registry.
void ReleaseLinkTables(const TObjectKey& key, int32_t fieldId);

/// The database's calls for deleted objects and written link fields reach this state from now.
void InstallLuaObjectHooks();
/// Before the state closes: the database's calls do nothing and the caches are emptied.
void ForgetLuaObjectHooks();
