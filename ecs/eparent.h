// The parent link that every entity has.
#pragma once

#include "ecs/entity_id.h"

#include <cstdint>

/// Every entity has one from its creation. Change parent and depth through
/// TEntityRegistry::SetParent, which keeps the child lists and the subtree's depths; z is free.
struct EParent {
  EntityId parent = kNoEntity;
  int32_t depth = 0;
  /// Order among siblings: a larger z is drawn later, on top.
  float z = -1.0f;
};
