// The holders of a table's active-object links by the key they link to, so that finding a data
// object's active object needs no scan of the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/objectkey.h"

/// An open hash table of (target key, holder id) pairs: a look-up reads one short run of slots.
class TActiveIndex {
public:
  void Add(const TObjectKey& target, int32_t holderId);
  /// Drops one entry of the holder for the target; nothing when there is none.
  void Remove(const TObjectKey& target, int32_t holderId);
  /// Calls fn(int32_t holderId) for every holder linked to the target, in no order.
  template <class Fn> void ForEachHolder(const TObjectKey& target, Fn fn) const {
    if (count_ == 0) return;
    const uint64_t key = KeyOf(target);
    const size_t mask = slots_.size() - 1;
    for (size_t at = Home(key); slots_[at].holder != kEmpty; at = (at + 1) & mask)
      if (slots_[at].key == key && slots_[at].holder >= 0) fn(slots_[at].holder);
  }
  void Clear();

private:
  // Holder ids are never negative: these mark a slot never used and one whose entry went.
  static constexpr int32_t kEmpty = -1, kRemoved = -2;
  struct TSlot {
    uint64_t key = 0;
    int32_t holder = kEmpty;
  };

  static uint64_t KeyOf(const TObjectKey& key) {
    return static_cast<uint64_t>(static_cast<uint32_t>(key.tableId)) << 32 | static_cast<uint32_t>(key.objectId);
  }
  size_t Home(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
  void Grow();

  std::vector<TSlot> slots_ = std::vector<TSlot>(1);  // a power of two long, at most half used
  int32_t count_ = 0;
  int32_t used_ = 0;  // entries and removed slots
  int32_t shift_ = 64;
};
