// The identity of a data object: its object id and table id.
#pragma once

#include <cstdint>

/// (-1, -1) means "no object"; the game object's key is (1, -1).
struct TObjectKey {
  int32_t objectId = -1;
  int32_t tableId = -1;

  constexpr TObjectKey() = default;
  constexpr TObjectKey(int32_t objectId, int32_t tableId) : objectId(objectId), tableId(tableId) {}
  bool operator==(const TObjectKey& other) const = default;
};
