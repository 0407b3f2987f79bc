// The integer-keyed chained hash map.
#include "base/hashmap.h"

#include <utility>

// Keeps integer keys in singly linked chains, one per bucket; the constructor nulls the buckets
// and needs a count of at least 1, since lookups take the key modulo that count.
TIntHashMap::TIntHashMap(int32_t bucketCount) : buckets_(new Node*[bucketCount]()), bucketCount_(bucketCount) {}

TIntHashMap::~TIntHashMap() { Clear(); }

void TIntHashMap::Clear() {
  for (int32_t i = 0; i < bucketCount_; ++i) {
    // The exchange moves node on to next before the old node is freed.
    for (Node* node = buckets_[i]; node;) delete std::exchange(node, node->next);
    buckets_[i] = nullptr;
  }
  count_ = 0;
}

bool TIntHashMap::Erase(int32_t key) {
  // place is the link that leads to a node, either the bucket's own or the previous node's next,
  // so unlinking the first node needs no special case.
  for (Node** place = &buckets_[static_cast<uint32_t>(key) % bucketCount_]; *place; place = &(*place)->next) {
    if ((*place)->key != key) continue;
    delete std::exchange(*place, (*place)->next);
    --count_;
    return true;
  }
  return false;
}

TIntHashMap::Node* TIntHashMap::Find(int32_t key) const {
  for (Node* node = buckets_[static_cast<uint32_t>(key) % bucketCount_]; node; node = node->next)
    if (node->key == key) return node;
  return nullptr;
}

int32_t& TIntHashMap::operator[](int32_t key) {
  Node** place = &buckets_[static_cast<uint32_t>(key) % bucketCount_];
  for (; *place; place = &(*place)->next)
    if ((*place)->key == key) return (*place)->value;
  *place = new Node{key, 0, nullptr};
  ++count_;
  return (*place)->value;
}
