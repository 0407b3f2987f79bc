// The holders of a table's active-object links by the key they link to, so that finding a data
// object's active object needs no scan of the table.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/objectkey.h"

class TActiveIndex {
public:
  void Add(const TObjectKey& target, int32_t holderId);
  /// Drops one entry of the holder for the target; nothing when there is none.
  void Remove(const TObjectKey& target, int32_t holderId);
  /// The ids of the holders linked to the target, in no order; null when there are none.
  const std::vector<int32_t>* Find(const TObjectKey& target) const;
  void Clear() { holders_.clear(); }

private:
  static uint64_t KeyOf(const TObjectKey& key) {
    return static_cast<uint64_t>(static_cast<uint32_t>(key.tableId)) << 32 | static_cast<uint32_t>(key.objectId);
  }

  std::unordered_map<uint64_t, std::vector<int32_t>> holders_;
};
