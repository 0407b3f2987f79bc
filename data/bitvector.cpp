// A packed vector of bits.
#include "data/bitvector.h"

#include <algorithm>
#include <cstring>

// Packs bit i into word i / 64 at position i % 64, beside a capacity in words and a count in bits.
// Storage grows in PushBack, which keeps the old bits, and in copy assignment, which replaces
// them. Bits past the count may be stale, so comparison masks them off.
TBitVector::TBitVector(TBitVector&& other) noexcept
    : words_(std::move(other.words_)), capacity_(other.capacity_), count_(other.count_) {
  other.capacity_ = 0;
  other.count_ = 0;
}

TBitVector& TBitVector::operator=(const TBitVector& other) {
  if (this == &other) return *this;
  // Only makes room: the old bits may be gone afterwards, and the copy below fills every word the
  // new count needs.
  Reserve(other.count_);
  if (other.count_ > 0) std::memcpy(words_.get(), other.words_.get(), WordsFor(other.count_) * 8);
  count_ = other.count_;
  return *this;
}

TBitVector& TBitVector::operator=(TBitVector&& other) noexcept {
  words_ = std::move(other.words_);
  capacity_ = other.capacity_;
  count_ = other.count_;
  other.capacity_ = 0;
  other.count_ = 0;
  return *this;
}

bool TBitVector::Get(int64_t index) const {
  if (index < 0 || index >= count_) return false;
  return (words_[index / 64] >> (index % 64)) & 1;
}

void TBitVector::Set(int64_t index, bool value) {
  if (index < 0 || index >= count_) return;
  const uint64_t bit = uint64_t{1} << (index % 64);
  if (value)
    words_[index / 64] |= bit;
  else
    words_[index / 64] &= ~bit;
}

void TBitVector::PushBack(bool value) {
  if (WordsFor(count_ + 1) > capacity_) {
    // Grow by doubling, keeping the bits already there.
    const int64_t words = std::max<int64_t>(1, capacity_ * 2);
    auto grown = std::make_unique<uint64_t[]>(words);
    if (count_ > 0) std::memcpy(grown.get(), words_.get(), WordsFor(count_) * 8);
    words_ = std::move(grown);
    capacity_ = words;
  }
  ++count_;
  // The count must have grown first, as Set ignores an index outside it. A false value has to be
  // written too, since the word can hold an old bit after Clear.
  Set(count_ - 1, value);
}

void TBitVector::Reserve(int64_t bits) {
  if (WordsFor(bits) <= capacity_) return;
  capacity_ = WordsFor(bits);
  words_ = std::make_unique<uint64_t[]>(capacity_);
}

bool TBitVector::operator==(const TBitVector& other) const {
  if (count_ != other.count_) return false;
  const int64_t full = count_ / 64;
  if (full > 0 && std::memcmp(words_.get(), other.words_.get(), full * 8) != 0) return false;
  // Bits past the count are not part of the value.
  const int rest = static_cast<int>(count_ % 64);
  // With no partial word, words_[full] may lie past the storage and must not be read.
  if (rest == 0) return true;
  // For 70 bits, full is 1 and rest is 6, so the mask 0x3F compares the low six bits of word 1.
  const uint64_t mask = (uint64_t{1} << rest) - 1;
  return (words_[full] & mask) == (other.words_[full] & mask);
}
