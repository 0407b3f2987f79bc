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

// The list as it was: one vector, sorted inserts in place, the unsorted appends behind the mark.
class TSortedListModel {
public:
  void Add(const TBackLink& link, bool sorted) {
    if (!sorted || links_.empty()) {
      links_.push_back(link);
      return;
    }
    const auto end = SortedEnd();
    const auto at = std::lower_bound(links_.begin(), end, link, BackLinkLess);
    if (at != end && *at == link) return;
    links_.insert(at, link);
    if (mark_ >= 0) ++mark_;
  }
  bool Remove(const TBackLink& link) {
    const auto end = SortedEnd();
    const auto at = std::lower_bound(links_.begin(), end, link, BackLinkLess);
    if (at == end || !(*at == link)) return false;
    links_.erase(at);
    if (mark_ >= 0) --mark_;
    return true;
  }
  std::vector<TBackLink> ByTarget(const TObjectKey& target) const {
    const auto [first, last] = std::equal_range(links_.begin(), SortedEnd(), TBackLink{TObjectKey(), target, 0},
                                                [](const TBackLink& a, const TBackLink& b) {
                                                  return BackLinkKeyOrder(a.target) < BackLinkKeyOrder(b.target);
                                                });
    return std::vector<TBackLink>(first, last);
  }
  void Mark() { mark_ = static_cast<int64_t>(links_.size()); }
  void Sort() {
    std::stable_sort(links_.begin(), links_.end(), BackLinkLess);
    mark_ = -1;
  }
  const std::vector<TBackLink>& Records() const { return links_; }

private:
  std::vector<TBackLink>::const_iterator SortedEnd() const {
    return mark_ >= 0 ? links_.begin() + mark_ : links_.end();
  }
  std::vector<TBackLink>::iterator SortedEnd() { return mark_ >= 0 ? links_.begin() + mark_ : links_.end(); }

  std::vector<TBackLink> links_;
  int64_t mark_ = -1;
};

TEST(BackLinkListTest, RandomChangesShowTheOrderOfTheSortedList) {
  // Few targets and sources, so that adds meet equal and removed records; enough changes that
  // the waiting records are merged and the holes compacted several times over.
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TBackLinkList list;
    TSortedListModel model;
    std::vector<TBackLink> known;
    auto key = [&](uint32_t ids) { return TObjectKey(static_cast<int32_t>(random() % ids), static_cast<int32_t>(random() % 3)); };
    auto check = [&] {
      ASSERT_EQ(list.Records(), model.Records());
      ASSERT_EQ(list.Count(), static_cast<int64_t>(model.Records().size()));
    };
    for (int step = 0; step < 15000; ++step) {
      const uint32_t choice = random() % 1000;
      TBackLink link{key(2000), key(seed == 3 ? 20 : 400), static_cast<int32_t>(random() % 3) + 100};
      if (choice < 600 || known.empty()) {
        list.Add(link, true);
        model.Add(link, true);
        known.push_back(link);
      } else if (choice < 850) {
        if (choice < 800) link = known[random() % known.size()];
        ASSERT_EQ(list.Remove(link), model.Remove(link));
      } else if (choice < 990) {
        std::vector<TBackLink> found;
        list.GetByTarget(link.target, found);
        ASSERT_EQ(found, model.ByTarget(link.target));
      } else if (choice < 993 && list.GetMark() < 0) {
        // A load's appends behind the mark, sorted in at its end.
        list.Mark();
        model.Mark();
        for (int i = 0; i < 50; ++i) {
          const TBackLink loaded{key(2000), key(400), 100};
          list.Add(loaded, false);
          model.Add(loaded, false);
        }
      } else if (choice < 995) {
        list.Sort();
        model.Sort();
      } else {
        check();
      }
    }
    check();
  }
}

}  // namespace

