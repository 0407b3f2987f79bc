// TokenIndexMap: facts about single tokens of the last parse, keyed by token index. Separate
// chaining whose first entry of every chain lives in the bucket array; the later entries come
// from a pool of blocks that only grows, so a lookup usually touches one bucket and an insert
// rarely allocates.
#pragma once

#include <algorithm>
#include <utility>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

/// Overflow entries in blocks of 32, 64, 128 ... up to 1000000 entries, with a free list.
template <class Entry>
class OverflowNodePool {
public:
  static constexpr int64_t kFirstCapacity = 32;
  static constexpr int64_t kLargestCapacity = 1000000;

  OverflowNodePool() { Append(kFirstCapacity); }

  /// A free entry: the free list's head, else the next one of the current block.
  Entry* Get() {
    if (free_) return std::exchange(free_, free_->next);
    if (used_ == capacity_) AddBlock();
    return &blocks_.back()[used_++];
  }
  /// Takes an entry back onto the free list; its memory stays with the pool.
  void Release(Entry* entry) {
    entry->next = free_;
    free_ = entry;
  }
  void AddBlock() { Append(NextCapacity(capacity_)); }

  /// Twice the capacity, at most kLargestCapacity.
  static int64_t NextCapacity(int64_t capacity) {
    if (capacity < 0) throw std::overflow_error("size became too big.");
    return std::min(capacity * 2, kLargestCapacity);
  }
  /// A block of entries from the non-throwing allocation.
  static std::unique_ptr<Entry[]> AllocateBlock(int64_t capacity) {
    if (capacity < 1) throw std::invalid_argument("capacity must be at least 1.");
    std::unique_ptr<Entry[]> block(new (std::nothrow) Entry[static_cast<size_t>(capacity)]);
    if (!block) throw std::bad_alloc();
    return block;
  }

  int64_t CurrentCapacity() const { return capacity_; }
  size_t BlockCount() const { return blocks_.size(); }

private:
  void Append(int64_t capacity) {
    std::unique_ptr<Entry[]> block = AllocateBlock(capacity);
    blocks_.push_back(std::move(block));
    capacity_ = capacity;
    used_ = 0;
  }

  std::vector<std::unique_ptr<Entry[]>> blocks_;
  Entry* free_ = nullptr;
  int64_t used_ = 0;
  int64_t capacity_ = 0;
};

template <class Value>
class TokenIndexMap {
public:
  struct Entry {
    Entry* next = Empty();  ///< Empty() marks an unused bucket; null ends a chain
    uint64_t hash = 0;
    int32_t key = 0;
    Value value{};
  };
  using Pool = OverflowNodePool<Entry>;

  explicit TokenIndexMap(uint64_t bucketCount = 31)
      : buckets_(new Entry[static_cast<size_t>(bucketCount)]), bucketCount_(bucketCount) {}
  TokenIndexMap(const TokenIndexMap&) = delete;
  TokenIndexMap& operator=(const TokenIndexMap&) = delete;

  /// The entry holding the key, or none.
  const Entry* Find(int32_t key) const {
    uint64_t hash = HashOf(key);
    const Entry* entry = &buckets_[hash % bucketCount_];
    if (entry->next == Empty()) return nullptr;
    for (; entry; entry = entry->next)
      if (entry->hash == hash && entry->key == key) return entry;
    return nullptr;
  }

  /// Stores a copy of the value under the key, replacing the value of an existing entry.
  void InsertOrAssign(int32_t key, const Value& value) {
    uint64_t hash = HashOf(key);
    Entry* bucket = &buckets_[hash % bucketCount_];
    if (bucket->next == Empty()) return Fill(bucket, nullptr, hash, key, value);
    for (Entry* entry = bucket; entry; entry = entry->next) {
      if (entry->hash == hash && entry->key == key) {
        entry->value = value;
        return;
      }
    }
    if (count_ >= bucketCount_) {
      Value kept = value;  // the value may live in this map, which growing rebuilds
      Grow();
      bucket = &buckets_[hash % bucketCount_];
      if (bucket->next == Empty()) return Fill(bucket, nullptr, hash, key, kept);
      return Fill(OverflowPool().Get(), bucket, hash, key, kept);
    }
    Fill(OverflowPool().Get(), bucket, hash, key, value);
  }

  /// Removes every entry; the buckets and the pool's blocks stay for the next parse.
  void Clear() {
    uint64_t cleared = 0;
    for (uint64_t i = 0; i < bucketCount_ && cleared < count_; ++i) {
      Entry& bucket = buckets_[i];
      if (bucket.next == Empty()) continue;
      for (Entry* entry = bucket.next; entry;) {
        Entry* next = entry->next;
        entry->value = Value();
        pool_->Release(entry);
        entry = next;
        ++cleared;
      }
      bucket.value = Value();
      bucket.next = Empty();
      ++cleared;
    }
    count_ = 0;
  }

  uint64_t Count() const { return count_; }
  uint64_t BucketCount() const { return bucketCount_; }
  /// The overflow pool, or none before the first collision.
  const Pool* OverflowEntries() const { return pool_.get(); }

  /// The bucket count after growing from the given one: 31 while twice it is below 32, else
  /// the first odd number above twice it minus 1 that no prime from 3 to 31 divides.
  static uint64_t GrownBucketCount(uint64_t current) {
    uint64_t grown = 31;
    if (current * 2 >= 32) {
      grown = current * 2 + 1;
      while (HasSmallPrimeFactor(grown)) grown += 2;
    }
    if (grown < current) throw std::out_of_range("The new required capacity is not supported in this environment.");
    return grown;
  }

private:
  static Entry* Empty() { return reinterpret_cast<Entry*>(~uintptr_t{0}); }
  static uint64_t HashOf(int32_t key) { return static_cast<uint64_t>(static_cast<int64_t>(key)); }
  static bool HasSmallPrimeFactor(uint64_t n) {
    for (uint64_t prime : {3, 5, 7, 11, 13, 17, 19, 23, 29, 31})
      if (n % prime == 0) return true;
    return false;
  }

  Pool& OverflowPool() {
    if (!pool_) pool_ = std::make_unique<Pool>();
    return *pool_;
  }

  /// Fills an entry and links it behind the bucket's own entry (or makes it the bucket's).
  void Fill(Entry* entry, Entry* bucket, uint64_t hash, int32_t key, const Value& value) {
    entry->hash = hash;
    entry->key = key;
    entry->value = value;
    entry->next = bucket ? bucket->next : nullptr;
    if (bucket) bucket->next = entry;
    ++count_;
  }

  void Grow() { Rehash(GrownBucketCount(bucketCount_)); }

  /// Copies every entry into n new buckets and a new pool, then drops the old ones.
  void Rehash(uint64_t n) {
    std::unique_ptr<Entry[]> fresh(new Entry[static_cast<size_t>(n)]);
    std::unique_ptr<Pool> freshPool;
    uint64_t moved = 0;
    for (uint64_t i = 0; i < bucketCount_ && moved < count_; ++i) {
      if (buckets_[i].next == Empty()) continue;
      for (const Entry* entry = &buckets_[i]; entry; entry = entry->next, ++moved) {
        Entry* target = &fresh[entry->hash % n];
        Entry* behind = nullptr;
        if (target->next != Empty()) {
          if (!freshPool) freshPool = std::make_unique<Pool>();
          behind = target;
          target = freshPool->Get();
        }
        target->hash = entry->hash;
        target->key = entry->key;
        target->value = entry->value;
        target->next = behind ? behind->next : nullptr;
        if (behind) behind->next = target;
      }
    }
    buckets_ = std::move(fresh);
    pool_ = std::move(freshPool);
    bucketCount_ = n;
  }

  std::unique_ptr<Entry[]> buckets_;
  uint64_t count_ = 0;
  uint64_t bucketCount_;
  std::unique_ptr<Pool> pool_;
};
