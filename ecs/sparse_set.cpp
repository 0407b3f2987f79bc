// The entity side of the component store.
#include "ecs/sparse_set.h"

void TSparseSet::PushEntity(EntityId entity) {
  const uint32_t index = EntityIndex(entity);
  if (index >= sparse_.size()) sparse_.resize(index + 1, kAbsent);
  // Size() is read before the push, so it is the position the entity is about to take. An entity
  // already present would land in the dense array twice.
  sparse_[index] = Size();
  dense_.push_back(entity);
  ++changes_;
}

std::pair<uint32_t, uint32_t> TSparseSet::PopEntity(EntityId entity) {
  const uint32_t index = EntityIndex(entity);
  const uint32_t freed = sparse_[index];
  const uint32_t last = Size() - 1;
  const EntityId moved = dense_[last];
  dense_[freed] = moved;
  sparse_[EntityIndex(moved)] = freed;
  // Comes after the moved entity's entry is written: when the removed entity is itself the last
  // one, both lines hit the same slot and kAbsent has to win.
  sparse_[index] = kAbsent;
  dense_.pop_back();
  ++changes_;
  return {freed, last};
}

void TSparseSet::SwapPositions(uint32_t a, uint32_t b) {
  if (a == b) return;
  std::swap(dense_[a], dense_[b]);
  sparse_[EntityIndex(dense_[a])] = a;
  sparse_[EntityIndex(dense_[b])] = b;
  SwapValues(a, b);
  ++changes_;
}

void TSparseSet::Respect(const TSparseSet& other) {
  uint32_t next = Size();
  // Both sides are filled from the end, so the last shared entity lands last.
  for (uint32_t i = other.Size(); i-- > 0 && next > 0;) {
    const uint32_t position = Find(other.At(i));
    if (position != kAbsent) SwapPositions(position, --next);
  }
}

// With elements X Y Z and order {2, 0, 1}, the swaps (0, 2) and (2, 1) give Z Y X, then Z X Y.
void TSparseSet::Permute(std::vector<uint32_t>& order) {
  for (uint32_t start = 0; start < order.size(); ++start) {
    // Each swap settles one position of the cycle through start; its last one settles itself.
    uint32_t position = start;
    while (order[position] != start) {
      const uint32_t from = order[position];
      SwapPositions(position, from);
      order[position] = position;
      position = from;
    }
    order[position] = position;
  }
}
