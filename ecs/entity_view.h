// Views: the entities that hold all of a list of component types.
#pragma once

#include "ecs/entity_registry.h"
#include "ecs/sparse_set.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

/// Walks the first type's pool from its last element to its first, so elements appended or the
/// current one removed during the walk neither repeat nor get skipped. A callback that adds to
/// a pool it is handed a value of may move that value.
template <class Lead, class... Rest>
class TEntityView<Lead, Rest...> {
public:
  TEntityView(TStorage<Lead>& lead, TStorage<Rest>&... rest) : lead_(lead), rest_(rest...) {}

  /// Calls f(entity, Lead&, Rest&...) for every entity that holds them all.
  template <class F>
  void Each(F&& f) {
    Walk(std::forward<F>(f), std::index_sequence_for<Rest...>());
  }

private:
  // Runs of positions where every pool holds the lead's entity at the same place (pools filled
  // in the same order) are walked without look-ups, in chunks that stay in the cache, for as
  // long as no pool changes.
  static constexpr uint32_t kChunk = 1024;

  uint32_t Changes() const {
    return lead_.Changes() + std::apply([](const auto&... pool) { return (0u + ... + pool.Changes()); }, rest_);
  }

  template <class F, size_t... I>
  void Walk(F&& f, std::index_sequence<I...>) {
    uint32_t position = lead_.Size();
    while (position > 0) {
      position = std::min(position, lead_.Size());  // the callback removed more than its own
      if (position == 0) return;
      const EntityId* dense = lead_.Entities().data();
      const EntityId* others[] = {std::get<I>(rest_).Entities().data()..., nullptr};
      (void)others;  // unused for a view of one type
      const uint32_t floor = position > kChunk ? position - kChunk : 0;
      uint32_t low = position;
      if (std::min({position, std::get<I>(rest_).Size()...}) == position) {
        // The whole chunk at once first (memcmp is the fastest compare at hand), then one by one.
        const size_t bytes = (position - floor) * sizeof(EntityId);
        (void)bytes;
        if ((... && (std::memcmp(others[I] + floor, dense + floor, bytes) == 0))) low = floor;
        while (low > floor && ((others[I][low - 1] == dense[low - 1]) && ...)) --low;
      }
      if (low == position) {
        WalkOne(f, --position, std::index_sequence<I...>());
        continue;
      }
      const uint32_t changes = Changes();
      while (position > low) {
        --position;
        f(dense[position], lead_.ValueAt(position), std::get<I>(rest_).ValueAt(position)...);
        if (Changes() != changes) break;  // look again from here
      }
    }
  }

  template <class F, size_t... I>
  void WalkOne(F& f, uint32_t position, std::index_sequence<I...>) {
    const EntityId entity = lead_.At(position);
    const uint32_t found[] = {std::get<I>(rest_).Find(entity)..., 0u};
    (void)found;  // unused for a view of one type
    if (((found[I] == TSparseSet::kAbsent) || ...)) return;
    f(entity, lead_.ValueAt(position), std::get<I>(rest_).ValueAt(found[I])...);
  }

  TStorage<Lead>& lead_;
  std::tuple<TStorage<Rest>&...> rest_;
};
