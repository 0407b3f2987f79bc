// The three id counters.
#include "ecs/type_id.h"

#include <atomic>

namespace {

std::atomic<uint64_t> gCounters[3];

}  // namespace

uint64_t TakeFamilyId(TTypeIdFamily family) {
  // fetch_add returns the old value, so the zero-initialised counter yields 0 first and no two
  // callers share a family's id.
  return gCounters[family].fetch_add(1, std::memory_order_acq_rel);
}

uint64_t FamilyIdCount(TTypeIdFamily family) {
  return gCounters[family].load(std::memory_order_acquire);
}
