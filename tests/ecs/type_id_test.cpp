/*
 * Registers the same 64 tag types from four threads at once and checks that each thread gets the
 * same ids, that the ids fill a gapless range, and that the counters of two other id families do
 * not move with them.
 */
#include "ecs/type_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

namespace {

template <int N>
struct Tag {};

template <int... N>
std::vector<uint64_t> EventIds(std::integer_sequence<int, N...>) {
  return {EntityEventId<Tag<N>>()...};
}

TEST(FamilyTypeId, IdsAreDenseUniqueAndFixedUnderConcurrentRegistration) {
  constexpr int kTypes = 64;
  // Ids are fixed for the process, so other tests may have taken some before this one.
  const uint64_t first = FamilyIdCount(kEntityEventFamily);
  const uint64_t components = FamilyIdCount(kComponentTypeFamily);
  const uint64_t classes = FamilyIdCount(kEComponentClassFamily);
  std::vector<std::vector<uint64_t>> seen(4);
  std::vector<std::thread> threads;
  for (auto& ids : seen)
    threads.emplace_back([&ids] { ids = EventIds(std::make_integer_sequence<int, kTypes>()); });
  for (auto& t : threads) t.join();

  for (const auto& ids : seen) EXPECT_EQ(ids, seen[0]);
  // Thread timing decides which tag gets which id, so only the sorted set is predictable: with
  // first at 5 it must be 5 to 68.
  std::vector<uint64_t> sorted = seen[0];
  std::sort(sorted.begin(), sorted.end());
  std::vector<uint64_t> dense(kTypes);
  std::iota(dense.begin(), dense.end(), first);
  EXPECT_EQ(sorted, dense);
  EXPECT_EQ(FamilyIdCount(kEntityEventFamily), first + kTypes);
  // The other families count on their own.
  EXPECT_EQ(ComponentTypeId<Tag<0>>(), components);
  EXPECT_EQ(FamilyIdCount(kEComponentClassFamily), classes);
}

}  // namespace
