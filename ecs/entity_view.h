// Views: the entities that hold all of a list of component types.
#pragma once

#include "ecs/entity_registry.h"
#include "ecs/sparse_set.h"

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
  /// The first type's pool: its size bounds the walk.
  TStorage<Lead>& LeadPool() { return lead_; }

private:
  template <class F, size_t... I>
  void Walk(F&& f, std::index_sequence<I...>) {
    for (uint32_t position = lead_.Size(); position-- > 0;) {
      if (position >= lead_.Size()) continue;  // the callback removed more than its own
      const EntityId entity = lead_.At(position);
      const uint32_t found[] = {std::get<I>(rest_).FindNear(entity, position)..., 0u};
      (void)found;  // unused for a view of one type
      if (((found[I] == TSparseSet::kAbsent) || ...)) continue;
      f(entity, lead_.ValueAt(position), std::get<I>(rest_).ValueAt(found[I])...);
    }
  }

  TStorage<Lead>& lead_;
  std::tuple<TStorage<Rest>&...> rest_;
};
