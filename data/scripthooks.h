// The Lua interface's hooks into the database: the references it caches per object.
#pragma once

#include <cstdint>

#include "base/service.h"
#include "data/objectkey.h"

class TLuaObjectHooks {
public:
  /// Releases the registry reference, then every userdata reference cached for the key.
  virtual void UnrefObject(const TObjectKey& key, int32_t reference) = 0;
  /// Index -1 drops all references cached for the key, another index those of that field;
  /// the key (-1, -1) empties the cache.
  virtual void ReleaseRefs(const TObjectKey& key, int32_t index) = 0;

protected:
  ~TLuaObjectHooks() = default;
};
/// The Lua interface installs them while a Lua state exists; until then nothing is cached, so
/// both calls below do nothing.
extern TServiceSlot<TLuaObjectHooks> gLuaObjectHooks;

void UnrefLuaObject(const TObjectKey& key, int32_t reference);
void ReleaseLuaObjectRefs(const TObjectKey& key, int32_t index);
