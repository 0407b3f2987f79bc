// A name table that keeps the engine's 128-bucket chains, whose walk orders stored classes,
// and finds a name through an index instead of walking its chain.
#pragma once

#include "base/hashmap.h"

#include <string>
#include <string_view>
#include <unordered_map>

template <class Value>
class TIndexedNameTable {
public:
  using Table = TStringHashMap<std::string, Value>;
  using Node = typename Table::Node;

  explicit TIndexedNameTable(int32_t bucketCount = 128) : table_(bucketCount) {}

  Node* Find(const std::string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second;
  }
  /// The value's place; a missing key is added with Value().
  Value& operator[](const std::string& key) {
    if (Node* found = Find(key)) return found->value;
    Value& value = table_[key];
    Node* added = table_.Find(key);
    // A node's key lives as long as the node: the index may view it.
    index_.emplace(std::string_view(added->key), added);
    return value;
  }
  Value& Set(const std::string& key, const Value& value) { return (*this)[key] = value; }
  bool Erase(const std::string& key) {
    if (!index_.erase(key)) return false;
    return table_.Erase(key);
  }
  int32_t Count() const { return table_.Count(); }
  int32_t BucketCount() const { return table_.BucketCount(); }
  Node* BucketHead(int32_t bucket) const { return table_.BucketHead(bucket); }

private:
  Table table_;
  std::unordered_map<std::string_view, Node*> index_;
};
