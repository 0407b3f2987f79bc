// The name tables of one scope: chained by the name's hash over 128 buckets, never resized.
#pragma once

#include "script/ast/bp_type.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class INode;
class VarDefNode;

/// What a parameter table holds for a name: a parameter, a capture or a bound name.
struct ScopeEntry {
  bpType type;
  INode* node = nullptr;  ///< the capture, loop or declaring node; none for a parameter
  int32_t index = 0;      ///< a parameter's position
};

template <class Value>
class ScopeTable {
public:
  static constexpr uint32_t kBuckets = 128;

  Value* Find(const std::string& name) {
    for (auto& entry : Chain(name))
      if (entry.first == name) return &entry.second;
    return nullptr;
  }
  /// The entry, made empty when new; a new entry goes to the end of its chain.
  Value& FindOrInsert(const std::string& name) {
    if (Value* found = Find(name)) return *found;
    return Chain(name).emplace_back(name, Value()).second;
  }
  /// False when the name is not there.
  bool Remove(const std::string& name) {
    auto& chain = Chain(name);
    for (auto it = chain.begin(); it != chain.end(); ++it) {
      if (it->first != name) continue;
      chain.erase(it);
      return true;
    }
    return false;
  }
  /// Empty again, keeping the chains' storage for the next scope.
  void Clear() {
    for (auto& chain : buckets_) chain.clear();
  }
  size_t Count() const {
    size_t count = 0;
    for (const auto& chain : buckets_) count += chain.size();
    return count;
  }

private:
  std::vector<std::pair<std::string, Value>>& Chain(const std::string& name);

  std::array<std::vector<std::pair<std::string, Value>>, kBuckets> buckets_;
};

/// The bucket of a name: the one-at-a-time hash of its bytes, modulo the bucket count.
uint32_t ScopeBucket(const std::string& name);

template <class Value>
std::vector<std::pair<std::string, Value>>& ScopeTable<Value>::Chain(const std::string& name) {
  return buckets_[ScopeBucket(name) % kBuckets];
}

using LocalScopeTable = ScopeTable<VarDefNode*>;
using ParameterScopeTable = ScopeTable<ScopeEntry>;
