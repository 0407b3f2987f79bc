// The active-object index: linear probing over (target, holder) pairs.
#include "data/activeindex.h"

void TActiveIndex::Add(const TObjectKey& target, int32_t holderId) {
  if (static_cast<size_t>(used_ + 1) * 2 > slots_.size()) Grow();
  const uint64_t key = KeyOf(target);
  const size_t mask = slots_.size() - 1;
  size_t at = Home(key);
  while (slots_[at].holder >= 0) at = (at + 1) & mask;
  used_ += slots_[at].holder == kEmpty;
  slots_[at] = {key, holderId};
  ++count_;
}

void TActiveIndex::Remove(const TObjectKey& target, int32_t holderId) {
  if (count_ == 0) return;
  const uint64_t key = KeyOf(target);
  const size_t mask = slots_.size() - 1;
  for (size_t at = Home(key); slots_[at].holder != kEmpty; at = (at + 1) & mask) {
    if (slots_[at].key != key || slots_[at].holder != holderId) continue;
    // Before an empty slot no probe needs to go on, so the slot becomes empty again.
    const bool beforeEmpty = slots_[(at + 1) & mask].holder == kEmpty;
    slots_[at].holder = beforeEmpty ? kEmpty : kRemoved;
    used_ -= beforeEmpty;
    --count_;
    return;
  }
}

void TActiveIndex::Clear() {
  *this = TActiveIndex();
}

void TActiveIndex::Grow() {
  // Sized for four times the entries, without the removed slots.
  int32_t shift = 60;
  while ((size_t{1} << (64 - shift)) < static_cast<size_t>(count_ + 1) * 4) --shift;
  std::vector<TSlot> old(size_t{1} << (64 - shift));
  old.swap(slots_);
  shift_ = shift;
  const size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.holder < 0) continue;
    size_t at = Home(slot.key);
    while (slots_[at].holder != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
  used_ = count_;
}
