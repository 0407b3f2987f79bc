// TokenIndexMap: growth, the overflow pool, clearing, its exceptions, and a differential run
// against std::unordered_map.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "script/frontend/tokenindexmap.h"
#include "script/frontend/tokentables.h"
#include "tests/support/support.h"

namespace {

using namespace testsupport;

using TMap = TokenIndexMap<int>;

// Checks the token map's bucket growth, its overflow entries and its limits, first with chosen
// keys and then against a standard map under random operations. A key goes to the bucket of its
// remainder by the bucket count; a colliding key either makes a full map grow or takes an entry
// from the overflow pool. Clearing empties the map but keeps its buckets and pool, which later
// insertions use again. The last test works on token tables shared by the process, so it clears
// them before and after use.
TEST(TokenIndexMap, GrowsCollidesAndReusesAsDesigned) {
  struct TStep {
    const char* what;
    int firstKey, lastKey;    // inserted in order, value key * 10
    uint64_t buckets, count;  // afterwards
    bool pool;                // an overflow entry exists
  };
  // The rows act on one map in turn, so each starts from the state the row before left.
  const TStep steps[] = {
      {"keys 0-30 fill the 31 buckets", 0, 30, 31, 31, false},
      {"31 collides with 0 at count 31: growth to 67, own bucket", 31, 31, 67, 32, false},
      {"98 collides with 31 in 67 buckets", 98, 98, 67, 33, true},
  };
  TMap map(31);
  for (const TStep& step : steps) {
    for (int key = step.firstKey; key <= step.lastKey; ++key) map.InsertOrAssign(key, key * 10);
    EXPECT_EQ(map.BucketCount(), step.buckets) << step.what;
    EXPECT_EQ(map.Count(), step.count) << step.what;
    EXPECT_EQ(map.OverflowEntries() != nullptr, step.pool) << step.what;
  }
  for (int key : {0, 30, 31, 98}) {
    ASSERT_NE(map.Find(key), nullptr) << key;
    EXPECT_EQ(map.Find(key)->value, key * 10);
  }
  // 165 - 2 * 67 = 31, so the search has to pass both colliding entries and still end without a
  // match.
  EXPECT_EQ(map.Find(165), nullptr);  // same bucket as 31 and 98, absent

  map.InsertOrAssign(98, 7);  // a duplicate key keeps one entry with the second value
  EXPECT_EQ(map.Count(), 33u);
  EXPECT_EQ(map.Find(98)->value, 7);

  // Kept to show that Clear leaves the pool in place: 98 collides with 31 again below and must be
  // served from the same single block.
  const auto* pool = map.OverflowEntries();
  map.Clear();
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(map.BucketCount(), 67u);
  for (int key : {0, 30, 31, 98}) EXPECT_EQ(map.Find(key), nullptr) << key;
  map.InsertOrAssign(31, 1);
  map.InsertOrAssign(98, 2);  // takes the freed overflow entry, not a new block
  EXPECT_EQ(map.OverflowEntries(), pool);
  EXPECT_EQ(pool->BlockCount(), 1u);
  EXPECT_EQ(map.Find(98)->value, 2);
}

TEST(TokenIndexMap, PoolBlocksDoubleUpToAMillion) {
  using TPool = OverflowNodePool<TMap::Entry>;
  TPool pool;
  EXPECT_EQ(pool.CurrentCapacity(), 32);
  for (int i = 0; i < 32; ++i) pool.Get();
  EXPECT_EQ(pool.BlockCount(), 1u);
  // The 33rd entry no longer fits the first block of 32, so a second block of 64 is made.
  pool.Get();
  EXPECT_EQ(pool.CurrentCapacity(), 64);
  int64_t capacity = 64;
  // Doubling holds up to 524288; the next step would be 1048576, so it is cut to 1000000 and stays
  // there.
  const int64_t expected[] = {128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288,
                              1000000, 1000000};
  for (int64_t next : expected) {
    capacity = TPool::NextCapacity(capacity);
    EXPECT_EQ(capacity, next);
  }
}

TEST(TokenIndexMap, LimitsThrowTheirMessages) {
  using TPool = OverflowNodePool<TMap::Entry>;
  // Gives the text of whatever is thrown, or a text that matches no expected message when nothing
  // is. It catches by the base class, so the exception types are checked separately below.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "no exception";
  };
  // Twice 2^63 does not fit in 64 bits.
  EXPECT_EQ(message([] { TMap::GrownBucketCount(uint64_t{1} << 63); }),
            "The new required capacity is not supported in this environment.");
  EXPECT_EQ(message([] { TPool::NextCapacity(-2); }), "size became too big.");
  EXPECT_EQ(message([] { TPool::AllocateBlock(0); }), "capacity must be at least 1.");
  EXPECT_THROW(TMap::GrownBucketCount(uint64_t{1} << 63), std::out_of_range);
  EXPECT_THROW(TPool::NextCapacity(-2), std::overflow_error);
  EXPECT_THROW(TPool::AllocateBlock(0), std::invalid_argument);
}

// The bucket counts, against coreutils' factor: the first odd number past twice the count
// that no prime up to 31 divides.
TEST(TokenIndexMap, BucketCountsAgreeWithFactor) {
  // From 31 the search starts at 63 = 3 * 3 * 7, passes 65 = 5 * 13 and stops at 67. Each result
  // is the start of the next search.
  CommandResult shell = RunCommand(
      "n=31; for i in 1 2 3 4 5 6 7 8; do m=$((2*n+1)); "
      "while factor $m | tr ' ' '\\n' | tail -n +2 | awk '$1<=31{f=1} END{exit !f}'; do m=$((m+2)); done; "
      "n=$m; printf '%s ' $n; done");
  ASSERT_EQ(shell.exitCode, 0);
  EXPECT_EQ(shell.output, "67 137 277 557 1117 2237 4481 8963 ");
  std::string ours;
  for (uint64_t n = 31, i = 0; i < 8; ++i) ours += std::to_string(n = TMap::GrownBucketCount(n)) + " ";
  EXPECT_EQ(ours, shell.output);
  // 31 is the smallest count given, although 31 divides itself: the rule alone would turn 15 into
  // 37.
  EXPECT_EQ(TMap::GrownBucketCount(1), 31u);
  EXPECT_EQ(TMap::GrownBucketCount(15), 31u);
}

TEST(TokenIndexMap, AgreesWithUnorderedMap) {
  // The fixed seed repeats the same operations on each run, so a reported round and step can be
  // reached again.
  std::mt19937 random(80);
  for (int round = 0; round < 20; ++round) {
    TMap map(31);
    std::unordered_map<int32_t, int> model;
    // Ranges run from 4 to 8192 keys: small ones mostly overwrite, large ones force growth and
    // collisions.
    int range = 1 << (round % 12 + 2);
    for (int step = 0; step < 4000; ++step) {
      int32_t key = static_cast<int32_t>(random() % range);
      // About 1 step in 100 clears, 60 insert and 39 look up.
      switch (random() % 100) {
        case 0:
          map.Clear();
          model.clear();
          break;
        case 1 ... 60: {
          int value = static_cast<int>(random());
          map.InsertOrAssign(key, value);
          model[key] = value;
          break;
        }
        default: {
          const auto* entry = map.Find(key);
          auto found = model.find(key);
          ASSERT_EQ(entry != nullptr, found != model.end()) << "round " << round << " step " << step;
          if (entry) {
            ASSERT_EQ(entry->value, found->second);
          }
        }
      }
      // Checked after every step, so a duplicate counted twice shows at once.
      ASSERT_EQ(map.Count(), model.size());
    }
  }
}

TEST(TokenIndexMap, TablesStartWith31Buckets) {
  TokenTypeTable().Clear();
  TokenSymbolTable().Clear();
  // At least 31, not exactly: Clear keeps the buckets of a table that earlier use has grown.
  EXPECT_GE(TokenTypeTable().BucketCount(), 31u);
  EXPECT_EQ(TokenSymbolTable().Count(), 0u);
  // A null value is still an entry, so Find must return the entry and not null.
  TokenSymbolTable().InsertOrAssign(4, nullptr);
  EXPECT_NE(TokenSymbolTable().Find(4), nullptr);
  TokenSymbolTable().Clear();
}

}  // namespace
