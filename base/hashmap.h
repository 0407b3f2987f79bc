// The engine's chained hash maps with integer and text keys; new nodes go to a chain's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/stringarray.h"

/// Integer keys: a key's bucket is the key as unsigned modulo the bucket count.
template <class Value>
class TIntKeyMap {
public:
  struct Node {
    int32_t key;
    Value value;
    Node* next;
  };

  explicit TIntKeyMap(int32_t bucketCount = 128) : buckets_(new Node*[bucketCount]()), bucketCount_(bucketCount) {}
  ~TIntKeyMap() { Clear(); }
  TIntKeyMap(const TIntKeyMap&) = delete;
  TIntKeyMap& operator=(const TIntKeyMap&) = delete;

  Node* Find(int32_t key) const {
    for (Node* node = buckets_[Bucket(key)]; node; node = node->next)
      if (node->key == key) return node;
    return nullptr;
  }
  /// The value's place; a missing key is added with Value() (0, empty, null).
  Value& operator[](int32_t key) {
    Node** place = &buckets_[Bucket(key)];
    for (; *place; place = &(*place)->next)
      if ((*place)->key == key) return (*place)->value;
    *place = new Node{key, Value(), nullptr};
    ++count_;
    return (*place)->value;
  }
  int32_t Count() const { return count_; }
  int32_t BucketCount() const { return bucketCount_; }
  /// False when the key is missing.
  bool Erase(int32_t key) {
    for (Node** place = &buckets_[Bucket(key)]; *place; place = &(*place)->next) {
      if ((*place)->key != key) continue;
      delete std::exchange(*place, (*place)->next);
      --count_;
      return true;
    }
    return false;
  }
  /// Frees every node; the buckets stay.
  void Clear() {
    for (int32_t i = 0; i < bucketCount_; ++i) {
      for (Node* node = buckets_[i]; node;) delete std::exchange(node, node->next);
      buckets_[i] = nullptr;
    }
    count_ = 0;
  }
  /// Calls fn(Node&) for every node, bucket by bucket, each chain in order.
  template <class Fn> void ForEach(Fn fn) {
    for (int32_t i = 0; i < bucketCount_; ++i)
      for (Node* node = buckets_[i]; node; node = node->next) fn(*node);
  }

private:
  uint32_t Bucket(int32_t key) const { return static_cast<uint32_t>(key) % static_cast<uint32_t>(bucketCount_); }

  std::unique_ptr<Node*[]> buckets_;
  int32_t bucketCount_;
  int32_t count_ = 0;
};

using TIntHashMap = TIntKeyMap<int32_t>;

/// Text keys (std::string bytes or TString units), bucket = HashString(key) modulo the count.
template <class Key, class Value>
class TStringHashMap {
public:
  struct Node {
    Key key;
    Value value;
    Node* next;
  };

  explicit TStringHashMap(int32_t bucketCount = 128)
      : buckets_(new Node*[bucketCount]()), bucketCount_(bucketCount) {}
  ~TStringHashMap() {
    for (int32_t i = 0; i < bucketCount_; ++i)
      for (Node* node = buckets_[i]; node;) delete std::exchange(node, node->next);
  }
  TStringHashMap(const TStringHashMap&) = delete;
  TStringHashMap& operator=(const TStringHashMap&) = delete;

  Node* Find(const Key& key) const {
    for (Node* node = buckets_[Bucket(key)]; node; node = node->next)
      if (node->key == key) return node;
    return nullptr;
  }
  /// The value's place; a missing key is added with Value() (false, 0).
  Value& operator[](const Key& key) {
    Node** place = &buckets_[Bucket(key)];
    for (; *place; place = &(*place)->next)
      if ((*place)->key == key) return (*place)->value;
    *place = new Node{key, Value(), nullptr};
    ++count_;
    return (*place)->value;
  }
  /// Insert-or-replace; the value's place.
  Value& Set(const Key& key, const Value& value) { return (*this)[key] = value; }
  /// False when the key is missing.
  bool Erase(const Key& key) {
    for (Node** place = &buckets_[Bucket(key)]; *place; place = &(*place)->next) {
      if (!((*place)->key == key)) continue;
      delete std::exchange(*place, (*place)->next);
      --count_;
      return true;
    }
    return false;
  }
  int32_t Count() const { return count_; }
  int32_t BucketCount() const { return bucketCount_; }
  /// The first node of a bucket's chain; the bucket must be below BucketCount().
  Node* BucketHead(int32_t bucket) const { return buckets_[bucket]; }

private:
  uint32_t Bucket(const Key& key) const { return HashString(key) % static_cast<uint32_t>(bucketCount_); }

  std::unique_ptr<Node*[]> buckets_;
  int32_t bucketCount_;
  int32_t count_ = 0;
};

/// Finds a zero-terminated key by the map's own hash, so a key holds exactly what insertion
/// put there, bytes above 0x7F and the empty key included: true with the value in out, false
/// with out untouched.
inline bool LookupStringId(const TStringHashMap<std::string, int32_t>& map, const char* key, int32_t& out) {
  const TStringHashMap<std::string, int32_t>::Node* node = map.Find(key);
  if (!node) return false;
  out = node->value;
  return true;
}
