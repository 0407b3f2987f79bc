// Finding an entry of a text-keyed hash map by a zero-terminated name.
#pragma once

#include "base/hashmap.h"
#include "base/stringarray.h"

#include <cstdint>
#include <cstring>
#include <string>

/// Where a name was found: its bucket and node, or (bucket count, null) for the end.
template <class Value>
struct TStringMapPosition {
  int32_t bucket = 0;
  typename TStringHashMap<std::string, Value>::Node* node = nullptr;
  const TStringHashMap<std::string, Value>* map = nullptr;

  bool AtEnd() const { return node == nullptr; }
};

template <class Value>
TStringMapPosition<Value> StringMapFind(const TStringHashMap<std::string, Value>& map, const char* name) {
  // The map's own hash, so the bucket is the one its entries went to.
  const int32_t bucket = static_cast<int32_t>(HashString(name) % static_cast<uint32_t>(map.BucketCount()));
  const size_t length = std::strlen(name);
  for (auto* node = map.BucketHead(bucket); node; node = node->next)
    if (node->key.size() == length && std::memcmp(node->key.data(), name, length) == 0) return {bucket, node, &map};
  return {map.BucketCount(), nullptr, &map};
}
