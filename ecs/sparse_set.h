// The component store: sparse sets of entities, with a value array beside the dense array for
// types that carry data.
//
//   sparse[index(e)] --> position p, or kAbsent
//   dense[p]         --> e (with its version: a stale id does not match)
//   values[p]        --> e's component (valued types only)
//
// Removal moves the last element into the freed position, so it changes the dense order.
// Walking from the last position to the first stays stable while elements are appended or
// the current one is removed.
#pragma once

#include "ecs/entity_id.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

class TSparseSet {
public:
  static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

  TSparseSet() = default;
  TSparseSet(const TSparseSet&) = delete;
  TSparseSet& operator=(const TSparseSet&) = delete;
  virtual ~TSparseSet() = default;

  bool Contains(EntityId entity) const {
    const uint32_t index = EntityIndex(entity);
    return index < sparse_.size() && sparse_[index] != kAbsent && dense_[sparse_[index]] == entity;
  }
  /// The entity's dense position, or kAbsent.
  uint32_t Find(EntityId entity) const { return Contains(entity) ? sparse_[EntityIndex(entity)] : kAbsent; }
  uint32_t Size() const { return static_cast<uint32_t>(dense_.size()); }
  EntityId At(uint32_t position) const { return dense_[position]; }
  const std::vector<EntityId>& Entities() const { return dense_; }
  /// Counts every change of the dense order (adds, removals, reorders), so a walk can tell
  /// whether the positions it checked still hold.
  uint32_t Changes() const { return changes_; }

  virtual void Reserve(uint32_t count) { dense_.reserve(count); }
  /// Removes a present entity (swap and pop).
  virtual void Erase(EntityId entity) = 0;
  /// Reorders so the entities this set shares with other end the dense array, in other's
  /// relative order; the rest keep their places before them.
  void Respect(const TSparseSet& other);

protected:
  void PushEntity(EntityId entity);
  /// Swap and pop of the dense array; returns the freed position and the last one it took from.
  std::pair<uint32_t, uint32_t> PopEntity(EntityId entity);
  void SwapPositions(uint32_t a, uint32_t b);
  /// Puts the element at order[i] into position i for every i, in place by following the
  /// permutation's cycles with swaps; order is used up (every entry ends as its own index).
  void Permute(std::vector<uint32_t>& order);
  virtual void SwapValues(uint32_t a, uint32_t b) = 0;

private:
  std::vector<uint32_t> sparse_;
  std::vector<EntityId> dense_;
  uint32_t changes_ = 0;
};

/// The pool of one component type. Types with no data (tags) keep no value array.
template <class T>
class TStorage final : public TSparseSet {
public:
  static constexpr bool kTag = std::is_empty_v<T>;

  /// The caller tests absence first.
  template <class... Args>
  T& Emplace(EntityId entity, Args&&... args) {
    PushEntity(entity);
    if constexpr (kTag) {
      return tag_;
    } else if constexpr (std::is_constructible_v<T, Args&&...>) {
      return values_.emplace_back(std::forward<Args>(args)...);
    } else {
      // An aggregate, for compilers without parenthesised aggregate initialisation (clang 14).
      return values_.emplace_back(T{std::forward<Args>(args)...});
    }
  }
  /// The value at a dense position (for tags the one shared empty value).
  T& ValueAt(uint32_t position) {
    if constexpr (kTag) {
      (void)position;
      return tag_;
    } else {
      return values_[position];
    }
  }
  const T& ValueAt(uint32_t position) const { return const_cast<TStorage*>(this)->ValueAt(position); }
  /// Null when absent.
  T* Get(EntityId entity) {
    const uint32_t position = Find(entity);
    return position == kAbsent ? nullptr : &ValueAt(position);
  }
  const T* Get(EntityId entity) const { return const_cast<TStorage*>(this)->Get(entity); }
  void Reserve(uint32_t count) override {
    TSparseSet::Reserve(count);
    if constexpr (!kTag) values_.reserve(count);
  }
  void Erase(EntityId entity) override {
    auto [freed, last] = PopEntity(entity);
    if constexpr (!kTag) {
      if (freed != last) values_[freed] = std::move(values_[last]);
      values_.pop_back();
    }
  }
  /// Sorts entities and values by less(a, b) on the values: an introsort of the positions, not
  /// stable, then applied in place, so no second array of values is built.
  template <class Less>
  void Sort(Less less) {
    static_assert(!kTag, "tags have no values to sort by");
    // A pool sorted every frame is mostly in order already.
    if (std::is_sorted(values_.begin(), values_.end(), less)) return;
    std::vector<uint32_t> order(Size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return less(values_[a], values_[b]); });
    Permute(order);
  }

protected:
  void SwapValues(uint32_t a, uint32_t b) override {
    if constexpr (!kTag) std::swap(values_[a], values_[b]);
  }

private:
  std::vector<T> values_;
  [[no_unique_address]] T tag_{};
};
