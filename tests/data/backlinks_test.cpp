// The back-link list's one sort after a load: the order of a plain comparison sort over the five
// numbers, whatever the keys hold, and searches by target that find every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "data/backlinks.h"

namespace {

bool PlainLess(const TBackLink& a, const TBackLink& b) {
  return std::tie(a.target.tableId, a.target.objectId, a.source.tableId, a.source.objectId, a.fieldId) <
         std::tie(b.target.tableId, b.target.objectId, b.source.tableId, b.source.objectId, b.fieldId);
}

// Keys as a game has them (tables -1 to 43, ids from 0 up to a bound) or as a broken file may
// give them.
TObjectKey Key(std::mt19937& random, bool wild, uint32_t ids) {
  static const int32_t kOdd[] = {-1, -2, 0x7FFFFFFF, INT32_MIN, 8388607, 1 << 24};
  if (wild && random() % 3 == 0) return TObjectKey(kOdd[random() % 6], kOdd[random() % 6]);
  return TObjectKey(static_cast<int32_t>(random() % ids), static_cast<int32_t>(random() % 45) - 1);
}

TEST(BackLinkListTest, SortGivesTheFullOrderAndSearchesFindEveryRecord) {
  // Sparse ids for their count, wild keys, and ids as dense as a game's.
  const struct {
    bool wild;
    uint32_t ids;
  } cases[] = {{false, 3000}, {true, 3000}, {false, 300}};
  for (const auto& [wild, ids] : cases) {
    std::mt19937 random(wild ? 2 : ids == 3000 ? 1 : 3);
    TBackLinkList list;
    std::vector<TBackLink> records;
    list.Mark();
    for (int i = 0; i < 20000; ++i) {
      TBackLink link{Key(random, wild, ids), Key(random, wild, ids), static_cast<int32_t>(random() % 5) + 100};
      if (i % 7 == 0 && !records.empty()) link.target = records[random() % records.size()].target;  // shared targets
      records.push_back(link);
      list.Add(link, false);
    }
    list.Sort();
    std::sort(records.begin(), records.end(), PlainLess);
    ASSERT_EQ(list.Records(), records) << "wild keys: " << wild << ", ids: " << ids;
    for (size_t i = 0; i < records.size(); i += 97) {
      std::vector<TBackLink> found;
      list.GetByTarget(records[i].target, found);
      const auto [first, last] = std::equal_range(records.begin(), records.end(), records[i],
                                                  [](const TBackLink& a, const TBackLink& b) {
                                                    return std::tie(a.target.tableId, a.target.objectId) <
                                                           std::tie(b.target.tableId, b.target.objectId);
                                                  });
      EXPECT_EQ(found, std::vector<TBackLink>(first, last));
    }
  }
}

}  // namespace
