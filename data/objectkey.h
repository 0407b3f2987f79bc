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
  bool IsEmpty() const { return objectId == -1 && tableId == -1; }

  /// The object id shifted left by 7 bits over the table id's low 7 bits, 127 standing for a
  /// table id whose low byte is 0xFF (so -1 packs as 127). Wraps in 32 bits.
  int64_t Pack() const {
    const uint32_t table = (tableId & 0xFF) == 0xFF ? 127u : static_cast<uint32_t>(tableId) & 127u;
    return static_cast<int32_t>((static_cast<uint32_t>(objectId) << 7) | table);
  }
  static TObjectKey Unpack(int64_t packed) {
    const int32_t table = static_cast<int32_t>(packed & 127);
    return TObjectKey(static_cast<int32_t>(packed >> 7), table == 127 ? -1 : table);
  }
};
