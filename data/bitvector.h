// A packed vector of bits: the value of bool-list fields.
#pragma once

#include <cstdint>
#include <memory>

/// 64-bit words and a bit count; copies reuse the target's words when there are enough.
class TBitVector {
public:
  TBitVector() = default;
  TBitVector(const TBitVector& other) { *this = other; }
  TBitVector(TBitVector&& other) noexcept;
  TBitVector& operator=(const TBitVector& other);
  TBitVector& operator=(TBitVector&& other) noexcept;

  int64_t Count() const { return count_; }
  /// False outside 0 .. Count() - 1.
  bool Get(int64_t index) const;
  /// Does nothing outside 0 .. Count() - 1.
  void Set(int64_t index, bool value);
  void PushBack(bool value);
  /// Sets the count to 0 and keeps the words.
  void Clear() { count_ = 0; }

  /// The same count and every bit equal.
  bool operator==(const TBitVector& other) const;

private:
  static int64_t WordsFor(int64_t bits) { return (bits + 63) / 64; }
  void Reserve(int64_t bits);

  std::unique_ptr<uint64_t[]> words_;
  int64_t capacity_ = 0;  // in words
  int64_t count_ = 0;     // in bits
};
