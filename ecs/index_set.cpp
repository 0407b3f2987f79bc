// The freed-index stack of the entity registry.
#include "ecs/index_set.h"

bool TIndexSet::Insert(uint32_t n) {
  if (n >= Capacity()) {
    const auto capacity = static_cast<uint32_t>((static_cast<double>(n) + 1.0) * 1.5);
    dense_.resize(capacity, 0);
    sparse_.resize(capacity, 0);
  }
  if (Contains(n)) return true;
  // There is room in dense_: its live members are distinct and below Capacity(), and n is not yet
  // among them.
  sparse_[n] = size_;
  dense_[size_] = n;
  ++size_;
  return false;
}

uint32_t TIndexSet::Pop() {
  if (size_ == 0) return 0xFFFFFFFFu;
  return dense_[--size_];
}

bool TIndexSet::Erase(uint32_t n) {
  if (!Contains(n)) return false;
  // Filling the gap breaks the stack order: with 4, 7, 9, erasing 4 leaves 9, 7, so Pop gives 7
  // next.
  const uint32_t last = dense_[size_ - 1];
  dense_[sparse_[n]] = last;
  sparse_[last] = sparse_[n];
  --size_;
  return true;
}
