// The chained hash maps: buckets, chains that share a bucket, insertion with a zero value.
#include "base/hashmap.h"

#include "base/stringarray.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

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

// Jenkins' one-at-a-time hash over the key's bytes taken as signed, in 64-bit arithmetic.
constexpr char kHashModel[] =
    "import sys\n"
    "M = (1 << 64) - 1\n"
    "for key in sys.argv[1:]:\n"
    "    h = 0\n"
    "    for b in bytes.fromhex(key):\n"
    "        h = (h + (b - 256 if b > 127 else b)) & M\n"
    "        h = (h + (h << 10)) & M\n"
    "        h ^= h >> 6\n"
    "    h = (h + (h << 3)) & M\n"
    "    h ^= h >> 11\n"
    "    h = (h + (h << 15)) & M\n"
    "    print(h)\n";

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

TEST(LookupStringId, FindsWhatInsertionPutThereByTheSameHash) {
  const std::vector<std::string> keys = {"", "a", "Scenes", "\xc3\xa4\xc3\xb6", "\xff\x80\x7f", "Door", std::string(300, '\xe9')};
  TStringHashMap<std::string, int32_t> map(7);
  for (size_t i = 0; i < keys.size(); ++i) map[keys[i]] = static_cast<int32_t>(i * 10 + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    int32_t out = -1;
    EXPECT_TRUE(LookupStringId(map, keys[i].c_str(), out)) << Hex(keys[i]);
    EXPECT_EQ(out, static_cast<int32_t>(i * 10 + 1)) << Hex(keys[i]);
  }
  for (const char* missing : {"Scene", "\xc3\xa4", "\xff\x80", "A"}) {
    int32_t out = -7;
    EXPECT_FALSE(LookupStringId(map, missing, out)) << Hex(missing);
    EXPECT_EQ(out, -7);
  }
  std::string arguments;
  for (const std::string& key : keys) arguments += " '" + Hex(key) + "'";
  const testsupport::CommandResult model =
      testsupport::RunCommand(std::string(testsupport::DebianPython()) + " -c '" + kHashModel + "'" + arguments);
  ASSERT_EQ(model.exitCode, 0);
  std::istringstream lines(model.output);
  for (const std::string& key : keys) {
    unsigned long long expected = 0;
    ASSERT_TRUE(lines >> expected) << Hex(key);
    // The maps keep the low 32 bits of the 64-bit sum.
    EXPECT_EQ(HashString(key), static_cast<uint32_t>(expected)) << Hex(key);
  }
}

}  // namespace
