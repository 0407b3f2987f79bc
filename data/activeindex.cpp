// The active-object index: small lists of holder ids by target key.
#include "data/activeindex.h"

#include <algorithm>

void TActiveIndex::Add(const TObjectKey& target, int32_t holderId) { holders_[KeyOf(target)].push_back(holderId); }

void TActiveIndex::Remove(const TObjectKey& target, int32_t holderId) {
  const auto it = holders_.find(KeyOf(target));
  if (it == holders_.end()) return;
  std::vector<int32_t>& ids = it->second;
  if (const auto at = std::find(ids.begin(), ids.end(), holderId); at != ids.end()) {
    *at = ids.back();
    ids.pop_back();
  }
  if (ids.empty()) holders_.erase(it);
}

const std::vector<int32_t>* TActiveIndex::Find(const TObjectKey& target) const {
  const auto it = holders_.find(KeyOf(target));
  return it == holders_.end() ? nullptr : &it->second;
}
