// The chained hash maps: buckets, chains that share a bucket, insertion with a zero value.
#include "base/hashmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntHashMap, KeysSharingABucketStayApart) {
  TIntHashMap map(16);
  map[3] = 30;
  map[19] = 190;  // same bucket as 3
  map[-1] = 10;   // unsigned: bucket 15
  EXPECT_EQ(map.Count(), 3);
  ASSERT_NE(map.Find(3), nullptr);
  EXPECT_EQ(map.Find(3)->value, 30);
  EXPECT_EQ(map.Find(3)->next, map.Find(19));  // a new node goes to the chain's end
  EXPECT_EQ(map.Find(-1)->value, 10);
  EXPECT_EQ(map.Find(35), nullptr);
  EXPECT_EQ(map[35], 0);
  EXPECT_EQ(map.Count(), 4);
  map[3] = 31;
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(map.Find(3)->value, 31);
}

TEST(StringHashMap, ByteAndWideKeys) {
  TStringHashMap<std::string, bool> cache(1024);
  EXPECT_EQ(cache.Find("scenes/a.png"), nullptr);
  EXPECT_FALSE(cache["scenes/a.png"]);  // find-or-insert adds false
  cache.Set("scenes/b.png", true);
  EXPECT_EQ(cache.Count(), 2);
  ASSERT_NE(cache.Find("scenes/b.png"), nullptr);
  EXPECT_TRUE(cache.Find("scenes/b.png")->value);

  TStringHashMap<TString, int> one(1);  // every key in one chain
  for (int i = 0; i < 50; ++i) one[TString(L"k") + TString(std::to_wstring(i))] = i;
  EXPECT_EQ(one.Count(), 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(one[TString(L"k") + TString(std::to_wstring(i))], i);
  EXPECT_EQ(one.Count(), 50);
}

}  // namespace

namespace {

// Values that own memory: an erased or cleared node frees its value, and the map is usable after.
TEST(IntHashMap, TextValuesEraseAndClear) {
  TIntKeyMap<std::string> names(128);
  names[5] = "first";
  names[133] = "second";  // same bucket as 5, behind it
  EXPECT_EQ(names.Find(5)->next, names.Find(133));
  EXPECT_TRUE(names.Erase(5));
  EXPECT_FALSE(names.Erase(5));
  EXPECT_EQ(names.Find(133)->value, "second");
  names.Clear();
  names.Clear();
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(names[7], "");
  EXPECT_EQ(names.Count(), 1);
}

}  // namespace
