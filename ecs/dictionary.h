// A chained hash map with its first entries in the bucket array and overflow nodes from a block
// pool; entries are never removed. It serves as an entity's object map.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
struct DefaultEqualityComparer {
  static bool Equals(const T& a, const T& b) { return a == b; }
  static int Hash(const T& key) { return static_cast<int>(key); }
};

struct DefaultMemoryAllocator {
  template <class T>
  static std::unique_ptr<T[]> NewArray(size_t count) { return std::make_unique<T[]>(count); }
};

template <class Key, class Value, class Equality, class Allocator>
class Dictionary {
public:
  static constexpr int kInitialBuckets = 31;

  Dictionary() : Dictionary(kInitialBuckets) {}
  explicit Dictionary(int bucketCount)
      : buckets_(Allocator::template NewArray<Entry>(static_cast<size_t>(bucketCount))),
        bucketCount_(bucketCount) {}
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  /// Null when absent.
  Value* Find(const Key& key) {
    const int hash = Equality::Hash(key);
    Entry* entry = &buckets_[BucketOf(hash)];
    if (!entry->used) return nullptr;
    for (; entry; entry = entry->next)
      if (entry->hash == hash && Equality::Equals(entry->key, key)) return &entry->value;
    return nullptr;
  }
  /// The key's value slot, inserted with a default value when absent.
  Value& operator[](const Key& key) {
    const int hash = Equality::Hash(key);
    Entry* bucket = &buckets_[BucketOf(hash)];
    if (bucket->used) {
      for (Entry* entry = bucket; entry; entry = entry->next)
        if (entry->hash == hash && Equality::Equals(entry->key, key)) return entry->value;
      if (count_ >= bucketCount_) {
        Rehash(NextBucketCount(bucketCount_));
        bucket = &buckets_[BucketOf(hash)];
      }
    }
    Entry* entry = bucket->used ? LinkAfter(*bucket, pool_) : bucket;
    *entry = Entry{bucket == entry ? nullptr : entry->next, hash, key, Value{}, true};
    ++count_;
    return entry->value;
  }
  int Count() const { return count_; }
  int BucketCount() const { return bucketCount_; }

  /// 31 below 32, else the first odd number from 2 x count + 1 that none of the odd primes up
  /// to 31 divides.
  static int NextBucketCount(int count) {
    if (2 * count < 32) return kInitialBuckets;
    static constexpr int kPrimes[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
    for (int candidate = 2 * count + 1;; candidate += 2)
      if (std::none_of(std::begin(kPrimes), std::end(kPrimes),
                       [candidate](int p) { return candidate % p == 0; }))
        return candidate;
  }

private:
  struct Entry {
    Entry* next = nullptr;
    int hash = 0;
    Key key{};
    Value value{};
    bool used = false;
  };

  // Overflow nodes: blocks of 32, each next one twice as large up to 1,000,000 nodes.
  class NodePool {
  public:
    Entry* Take() {
      if (blocks_.empty() || taken_ == capacity_) {
        capacity_ = blocks_.empty() ? 32 : std::min(2 * capacity_, 1000000);
        blocks_.push_back(Allocator::template NewArray<Entry>(static_cast<size_t>(capacity_)));
        taken_ = 0;
      }
      return &blocks_.back()[static_cast<size_t>(taken_++)];
    }

  private:
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    int capacity_ = 0;
    int taken_ = 0;
  };

  int BucketOf(int hash) const {
    const int bucket = hash % bucketCount_;
    return bucket < 0 ? bucket + bucketCount_ : bucket;
  }
  // A pool node chained as the bucket's second entry.
  static Entry* LinkAfter(Entry& bucket, NodePool& pool) {
    Entry* node = pool.Take();
    node->next = bucket.next;
    bucket.next = node;
    return node;
  }
  void Rehash(int bucketCount) {
    auto old = std::move(buckets_);
    const int oldCount = bucketCount_;
    NodePool oldPool = std::move(pool_);
    buckets_ = Allocator::template NewArray<Entry>(static_cast<size_t>(bucketCount));
    bucketCount_ = bucketCount;
    pool_ = NodePool();
    for (int b = 0; b < oldCount; ++b) {
      if (!old[static_cast<size_t>(b)].used) continue;
      for (Entry* entry = &old[static_cast<size_t>(b)]; entry; entry = entry->next) {
        Entry& bucket = buckets_[BucketOf(entry->hash)];
        Entry* target = bucket.used ? LinkAfter(bucket, pool_) : &bucket;
        Entry* next = target == &bucket ? nullptr : target->next;
        *target = Entry{next, entry->hash, std::move(entry->key), std::move(entry->value), true};
      }
    }
  }

  std::unique_ptr<Entry[]> buckets_;
  int count_ = 0;
  int bucketCount_;
  NodePool pool_;
};
