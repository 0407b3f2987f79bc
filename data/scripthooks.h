// The Lua interface's hooks into the database: the references it caches per object.
#pragma once

#include <cstdint>

#include "data/objectkey.h"

struct TLuaObjectHooks {
  /// Releases the registry reference, then every userdata reference cached for the key.
  void (*unrefObject)(const TObjectKey& key, int32_t reference) = nullptr;
  /// Index -1 drops all references cached for the key, another index those of that field;
  /// the key (-1, -1) empties the cache.
  void (*releaseRefs)(const TObjectKey& key, int32_t index) = nullptr;
};
/// The Lua interface installs them while a Lua state exists; until then both calls do nothing.
void SetLuaObjectHooks(const TLuaObjectHooks& hooks);

void UnrefLuaObject(const TObjectKey& key, int32_t reference);
void ReleaseLuaObjectRefs(const TObjectKey& key, int32_t index);
