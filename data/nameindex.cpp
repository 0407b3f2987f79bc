// The name index: linear probing over slots that keep each name's hash.
#include "data/nameindex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "data/charstring.h"
#include "data/quenvalineobject.h"

TNameIndex::TKey TNameIndex::KeyOf(const TCharString& name) {
  // Names compare as C strings: the key stops at the first NUL as the comparison does.
  const char* chars = name.CStr();
  return {std::string_view(chars, strnlen(chars, static_cast<size_t>(name.Size()))), name.IsSet()};
}

uint32_t TNameIndex::Hash(std::string_view chars) {
  return static_cast<uint32_t>(std::hash<std::string_view>()(chars));
}

void TNameIndex::Add(TQuenvalineObject* object) {
  if (static_cast<size_t>(used_ + 1) * 4 > slots_.size() * 3) Grow();
  const size_t mask = slots_.size() - 1;
  const uint32_t hash = Hash(KeyOf(object->GetName()).chars);
  size_t at = hash & mask;
  while (slots_[at].object) at = (at + 1) & mask;
  // A removed slot is taken again; an empty one adds to the used slots.
  used_ += slots_[at].hash == 0;
  slots_[at] = {hash, object};
  ++count_;
}

TQuenvalineObject* TNameIndex::Find(const TCharString& name) const { return Find(KeyOf(name)); }

TQuenvalineObject* TNameIndex::Find(std::string_view utf8) const {
  // FromWideString leaves the name unset when it is empty or starts with NUL.
  const std::string_view chars = utf8.substr(0, utf8.find('\0'));
  return Find(TKey{chars, !chars.empty()});
}

TQuenvalineObject* TNameIndex::Find(const TKey& key) const {
  if (count_ == 0) return nullptr;
  const size_t mask = slots_.size() - 1;
  const uint32_t hash = Hash(key.chars);
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const TSlot& slot = slots_[at];
    if (!slot.object) {
      if (slot.hash == 0) return nullptr;
      continue;
    }
    if (slot.hash != hash) continue;
    const TKey other = KeyOf(slot.object->GetName());
    if (other.set == key.set && other.chars == key.chars) return slot.object;
  }
}

int32_t TNameIndex::FindSlot(const TCharString& name, int32_t objectId) const {
  if (count_ == 0) return -1;
  const size_t mask = slots_.size() - 1;
  for (size_t at = Hash(KeyOf(name).chars) & mask;; at = (at + 1) & mask) {
    const TSlot& slot = slots_[at];
    if (!slot.object) {
      if (slot.hash == 0) return -1;
      continue;
    }
    if (slot.object->GetKey().objectId == objectId) return static_cast<int32_t>(at);
  }
}

bool TNameIndex::Remove(const TQuenvalineObject* object, int32_t slot) {
  if (!object) return false;
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size() || slots_[slot].object != object)
    slot = FindSlot(object->GetName(), object->GetKey().objectId);
  if (slot < 0 || slots_[slot].object != object) return false;
  Erase(static_cast<size_t>(slot));
  return true;
}

bool TNameIndex::RemoveAnywhere(const TQuenvalineObject* object) {
  if (!object || count_ == 0) return false;
  const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const TSlot& s) { return s.object == object; });
  if (it == slots_.end()) return false;
  Erase(static_cast<size_t>(it - slots_.begin()));
  return true;
}

void TNameIndex::Erase(size_t slot) {
  // Before an empty slot no probe needs to go on, so the slot becomes empty again.
  const TSlot& next = slots_[(slot + 1) & (slots_.size() - 1)];
  const bool beforeEmpty = !next.object && next.hash == 0;
  slots_[slot] = {beforeEmpty ? 0u : 1u, nullptr};
  used_ -= beforeEmpty;
  --count_;
}

void TNameIndex::Clear() {
  slots_.clear();
  count_ = 0;
  used_ = 0;
}

void TNameIndex::Grow() {
  // Sized for twice the objects, without the removed slots: a table that shrank keeps its
  // size rather than growing on.
  size_t size = 16;
  while (size < static_cast<size_t>(count_ + 1) * 2) size *= 2;
  std::vector<TSlot> old(size);
  old.swap(slots_);
  const size_t mask = size - 1;
  for (const TSlot& slot : old) {
    if (!slot.object) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].object) at = (at + 1) & mask;
    slots_[at] = slot;
  }
  used_ = count_;
}
