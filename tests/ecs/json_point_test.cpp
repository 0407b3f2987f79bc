// The two small utilities beside the entity helpers: a JSON point and the text-keyed map's find.
#include "ecs/json_point.h"
#include "ecs/string_map_find.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonPointTest, MembersAreTruncatedNumbersAndTheFirstOfANameCounts) {
  struct Case {
    const char* json;
    TPoint expected;
  };
  // Fractions go toward zero, so 3.9 reads 3 and -2.7 reads -2, while numbers beyond the int range
  // stop at its ends: 4294967295 gives 2147483647. A missing member, a string, null or a document
  // that is no object leaves 0.
  const Case cases[] = {
      {R"({"x": 3, "y": -4})", {3, -4}},
      {R"({"x": 3.9, "y": -2.7})", {3, -2}},
      {R"({"y": 5})", {0, 5}},
      {R"({"x": 1, "x": 9, "y": 2})", {1, 2}},
      {R"({"xx": 4, "X": 5, "y": 1})", {0, 1}},
      {R"({"x": 4294967295, "y": -12})", {2147483647, -12}},
      {R"({"x": -1e300, "y": 18446744073709551615})", {-2147483647 - 1, 2147483647}},
      {R"({"x": "7", "y": null})", {0, 0}},
      {R"([1, 2])", {0, 0}},
      {R"(12)", {0, 0}},
  };
  for (const Case& c : cases) {
    rapidjson::Document document;
    document.Parse(c.json);
    ASSERT_FALSE(document.HasParseError()) << c.json;
    EXPECT_EQ(ReadJsonPoint(document), c.expected) << c.json;
  }
}

TEST(StringMapFindTest, FindsEveryKeyOfAMapAndEndsForOthers) {
  // One bucket puts all six keys in a single chain, so the find has to compare keys along it; 7
  // and 128 spread them over more buckets.
  for (const int32_t buckets : {1, 7, 128}) {
    TStringHashMap<std::string, int> map(buckets);
    const char* const keys[] = {"", "a", "Door", "door", "\xe4nderung", "long key with spaces"};
    int n = 0;
    for (const char* key : keys) map[key] = ++n;
    // The count restarts because the keys are looked up in the order they were stored, so the same
    // numbers come back.
    n = 0;
    for (const char* key : keys) {
      const auto position = StringMapFind(map, key);
      ASSERT_FALSE(position.AtEnd()) << key << " in " << buckets;
      EXPECT_EQ(position.node->value, ++n);
      EXPECT_EQ(position.map, &map);
      EXPECT_LT(position.bucket, buckets);
    }
    EXPECT_EQ(StringMapFind(map, "").bucket, 0);  // the empty name hashes to 0
    // "Doo" is a prefix of the stored "Door", so only a comparison of whole keys misses. The end
    // position carries the bucket count as its bucket, one past the last valid index.
    const auto missing = StringMapFind(map, "Doo");
    EXPECT_TRUE(missing.AtEnd());
    EXPECT_EQ(missing.bucket, buckets);
  }
}

}  // namespace
