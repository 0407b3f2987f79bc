// A set of small unsigned ints with constant-time insert, erase and membership; the registry
// uses it as the stack of freed entity indices.
#pragma once

#include <cstdint>
#include <vector>

class TIndexSet {
public:
  /// Whether n was already present; grows to (n + 1) x 1.5 entries first when n is past the end.
  bool Insert(uint32_t n);
  /// The most recently inserted member, removed; 0xFFFFFFFF when the set is empty.
  uint32_t Pop();
  /// False when n is not a member; otherwise the last member takes n's place.
  bool Erase(uint32_t n);
  bool Contains(uint32_t n) const {
    return n < Capacity() && sparse_[n] < size_ && dense_[sparse_[n]] == n;
  }
  bool Empty() const { return size_ == 0; }
  uint32_t Size() const { return size_; }
  uint32_t Capacity() const { return static_cast<uint32_t>(dense_.size()); }

private:
  std::vector<uint32_t> dense_;
  std::vector<uint32_t> sparse_;
  uint32_t size_ = 0;
};
