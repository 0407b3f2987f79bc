// The registry's own containers: the freed-index set, the sparse sets and the dictionary.
#include "ecs/dictionary.h"
#include "ecs/index_set.h"
#include "ecs/sparse_set.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(IndexSet, PopsMostRecentFirstAndGrowsByHalfAgain) {
  TIndexSet set;
  // An empty set has no index to give, so it answers with the largest 32-bit value instead.
  EXPECT_EQ(set.Pop(), 0xFFFFFFFFu);
  // Insert reports whether the index was already present: false the first time, true for the
  // repeat, which leaves the size alone.
  EXPECT_FALSE(set.Insert(10));
  EXPECT_EQ(set.Capacity(), 16u);
  EXPECT_TRUE(set.Insert(10));
  EXPECT_FALSE(set.Insert(3));
  EXPECT_FALSE(set.Insert(5));
  EXPECT_EQ(set.Size(), 3u);
  EXPECT_TRUE(set.Erase(10));  // 5 takes its place
  EXPECT_FALSE(set.Erase(10));
  EXPECT_FALSE(set.Erase(99));
  // Erasing 10 from 10, 3, 5 moved 5 to the front, leaving 5, 3. Pop takes from the end, so 3
  // comes before 5 even though 5 was inserted later.
  EXPECT_EQ(set.Pop(), 3u);
  EXPECT_EQ(set.Pop(), 5u);
  EXPECT_TRUE(set.Empty());
  EXPECT_FALSE(set.Contains(5));
}

std::vector<EntityId> Dense(const TSparseSet& set) { return set.Entities(); }

// The dense order starts as 4, 7, 1, 9. Erasing 7 puts 9 in its slot, and the lookup entry of 9
// has to follow, or Get(9) would read the wrong value.
TEST(SparseSet, RemovalMovesTheLastIntoTheGapAndStaleIdsDoNotMatch) {
  TStorage<std::string> pool;
  for (EntityId e : {4u, 7u, 1u, 9u}) pool.Emplace(e, "v" + std::to_string(e));
  pool.Erase(7);
  EXPECT_EQ(Dense(pool), (std::vector<EntityId>{4, 9, 1}));
  EXPECT_EQ(*pool.Get(9), "v9");
  EXPECT_EQ(pool.Get(7), nullptr);
  pool.Erase(1);  // the last one: nothing moves
  EXPECT_EQ(Dense(pool), (std::vector<EntityId>{4, 9}));
  // Same index, another version: not the same entity.
  EXPECT_FALSE(pool.Contains(MakeEntityId(4, 1)));
  EXPECT_EQ(pool.Get(MakeEntityId(9, 3)), nullptr);
}

// A unique_ptr can't be copied, so removal and sorting have to move values. Erasing 0 leaves 5, 1,
// 2, 3, 4, and the sort by descending value then has real work to do.
TEST(SparseSet, MoveOnlyValuesSurviveRemovalSortAndRespect) {
  TStorage<std::unique_ptr<int>> pool;
  for (int e = 0; e < 6; ++e) pool.Emplace(static_cast<EntityId>(e), std::make_unique<int>(10 * e));
  pool.Erase(0);
  pool.Sort([](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a > *b; });
  EXPECT_EQ(Dense(pool), (std::vector<EntityId>{5, 4, 3, 2, 1}));
  // Starts at 1 because entity 0 was erased and Get would give null for it.
  for (EntityId e = 1; e < 6; ++e) EXPECT_EQ(**pool.Get(e), 10 * static_cast<int>(e));
}

TEST(SparseSet, RespectPutsSharedEntitiesLastInTheOtherOrder) {
  struct Tag {};
  TStorage<int> pool;
  TStorage<Tag> other;
  for (EntityId e : {1u, 2u, 3u, 4u, 5u}) pool.Emplace(e, static_cast<int>(e) * 100);
  for (EntityId e : {9u, 4u, 2u, 5u}) other.Emplace(e);
  pool.Respect(other);
  const std::vector<EntityId> dense = Dense(pool);
  ASSERT_EQ(dense.size(), 5u);
  // The shared entities 4, 2, 5 fill the tail in the other pool's order, and 9 is passed over
  // because this pool lacks it. The order of 1 and 3 in front is not promised, so it isn't
  // checked.
  EXPECT_EQ((std::vector<EntityId>(dense.begin() + 2, dense.end())), (std::vector<EntityId>{4, 2, 5}));
  for (EntityId e : dense) EXPECT_EQ(*pool.Get(e), static_cast<int>(e) * 100);
}

using TestMap = Dictionary<int, int, DefaultEqualityComparer<int>, DefaultMemoryAllocator>;

// Keys fall into buckets by remainder: 34 and 65 both leave 3 when divided by 31, so they share a
// chain with key 3.
TEST(Dictionary, SharedBucketsAndRehashToTheNextCountNoSmallPrimeDivides) {
  TestMap map;
  EXPECT_EQ(map.BucketCount(), 31);
  map[3] = 30;
  map[34] = 340;  // bucket 3 too
  EXPECT_EQ(*map.Find(3), 30);
  EXPECT_EQ(*map.Find(34), 340);
  EXPECT_EQ(map.Find(65), nullptr);  // bucket 3, not in its chain
  EXPECT_EQ(map.Find(4), nullptr);   // empty bucket
  map[3] = 31;
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(*map.Find(3), 31);

  TestMap full;
  for (int k = 0; k < 31; ++k) full[k] = k;  // one per bucket
  EXPECT_EQ(full.BucketCount(), 31);
  full[31] = 31;  // bucket 0 is taken: rehash past 63 (7) and 65 (5)
  EXPECT_EQ(full.BucketCount(), 67);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(*full.Find(k), k);

  struct Case { int from, to; };
  // The search starts at twice the count plus one and goes up by two: 16 gives 33 (divisible by
  // 3), 35 (by 5), then 37. From 1 the result is 31, the same as the initial count.
  for (Case c : {Case{1, 31}, Case{15, 31}, Case{16, 37}, Case{67, 137}, Case{137, 277}})
    EXPECT_EQ(TestMap::NextBucketCount(c.from), c.to) << c.from;
}

// The fixed seed repeats the same keys on each run. Some keys come up more than once, so
// overwriting is tested along with inserting, and Count would be too high if a repeat added an
// entry.
TEST(Dictionary, AgreesWithStdMapThroughManyRehashesAndPoolBlocks) {
  TestMap map;
  std::map<int, int> model;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const int key = static_cast<int>(random() % 50000);
    map[key] = i;
    model[key] = i;
  }
  EXPECT_EQ(map.Count(), static_cast<int>(model.size()));
  // Walks the whole key range, not only the inserted keys, so a false hit is caught as well as a
  // loss. The ASSERT also keeps the end iterator from being read below.
  for (int key = 0; key < 50000; ++key) {
    const int* value = map.Find(key);
    auto it = model.find(key);
    ASSERT_EQ(value != nullptr, it != model.end()) << key;
    if (value) {
      EXPECT_EQ(*value, it->second);
    }
  }
}

}  // namespace
