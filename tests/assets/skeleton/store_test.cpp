// The store as one table of systems: shared by path and by outfit, released by their users,
// and never made of data that is no skeleton.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/skeleton/bones_store.h"
#include "assets/skeleton/bones_system.h"
#include "tests/assets/skeleton/hero_files.h"

namespace skeletontest {
namespace {

class BonesStore : public ::testing::Test {
protected:
  // The store is one instance shared by the whole process, so systems left in it would carry over
  // into the next test.
  ~BonesStore() override { store.Clear(); }

  BonesSystemStore& store = BonesSystemStore::Instance();
  THeroFiles files;
};

TEST_F(BonesStore, UsersOfOnePathShareOneSystemUntilTheLastLetsGo) {
  BonesSystem* first = store.LoadByPath(files.WideSkeleton());
  ASSERT_NE(first, nullptr);
  // The count is of users beyond the first: one load gives 0, two give 1. A release at 1 brings it
  // to 0 and keeps the system; a release at 0 removes it.
  EXPECT_EQ(first->userCount, 0);
  BonesSystem* second = store.LoadByPath(files.WideSkeleton());
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->userCount, 1);
  store.Release(first);
  EXPECT_TRUE(store.Holds(first));
  EXPECT_EQ(first->userCount, 0);
  store.Release(first);
  EXPECT_FALSE(store.Holds(first));
  BonesSystem* again = store.LoadByPath(files.WideSkeleton());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->userCount, 0) << "a fresh entry once the old one went";
}

TEST_F(BonesStore, AnOutfitKeepsItsSystemWhileItsFileListStaysTheSame) {
  const TString hero = files.WideSkeleton();
  const TString other = FromUTF8(files.Write("other.json", testsupport::ReadFileBytes(FixturePath("other.json"))));
  BonesSystem* first = store.LoadById(7, {hero});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetFileNames(), std::vector<TString>{hero});
  // The same list, as a packed game or an old editor may write it.
  TString written = hero + L"#o#000#00001#";
  // Neither the suffix nor backslashes make this a different list, so the load adds a second user
  // instead of a new system.
  written.Replace(L"/", L"\\");
  EXPECT_EQ(store.LoadById(7, {written}), first);
  EXPECT_EQ(first->userCount, 1);
  EXPECT_NE(store.LoadById(8, {hero}), first) << "another outfit";

  // The longer list puts a new system under outfit 7, but the old one cannot go yet: its count is
  // 1, so it takes two releases, 1 to 0 and then out.
  BonesSystem* changed = store.LoadById(7, {hero, other});
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->GetFileNames(), (std::vector<TString>{hero, other}));
  EXPECT_EQ(store.LoadById(7, {hero, other}), changed);
  // The old system's two users still play it; it goes with the last of them.
  EXPECT_TRUE(store.Holds(first));
  store.Release(first);
  EXPECT_TRUE(store.Holds(first));
  store.Release(first);
  EXPECT_FALSE(store.Holds(first));
  EXPECT_TRUE(store.Holds(changed));
}

TEST_F(BonesStore, DataThatIsNoSkeletonGivesNoSystem) {
  // A quoted skeleton marker that starts at byte 0 to 19 is enough, even in broken JSON: 19 spaces
  // put its quote at byte 19, 20 spaces at byte 20, too late. Beyond that the data must parse and
  // have the member at the top level.
  const struct {
    const char* name;
    std::string bytes;
    bool skeleton;
  } cases[] = {
      {"marker at the start", R"({"skeleton": {"spine": "3.8"}, "bones": []})", true},
      {"marker within 20 bytes of broken JSON", "  \n\t {\"skeleton\" : [[[", true},
      {"marker starting at byte 19", std::string(19, ' ') + "\"skeleton\" [", true},
      {"marker starting at byte 20", std::string(20, ' ') + "\"skeleton\" [", false},
      {"member after the first 20 bytes", R"({"bones": [{"name": "root"}], "skeleton": {}})", true},
      {"nested member only", R"({"bones": [{"name": "root", "skeleton": 1}]})", false},
      {"marker after 20 bytes of broken JSON", "[1, 2, 3, 4, 5, 6, 7, \"skeleton\"", false},
      {"JSON array", R"([{"bones": []}, {"name": "skeleton"}])", false},
      {"text", "hello, world", false},
      {"empty", "", false},
  };
  int written = 0;
  for (const auto& c : cases) {
    std::unique_ptr<BonesSystem> made(CreateBonesSystem(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(made != nullptr, c.skeleton) << c.name;
    if (c.skeleton) continue;
    // Each refused case gets a file name of its own, so no answer can come from a path loaded
    // before.
    const TString path = FromUTF8(files.Write("data" + std::to_string(++written) + ".json", c.bytes));
    EXPECT_EQ(store.LoadByPath(path), nullptr) << c.name;
    // Outfit 3 is used for all refusals, so one that left an entry behind could show up in a later
    // case.
    EXPECT_EQ(store.LoadById(3, {path}), nullptr) << c.name;
  }
  EXPECT_EQ(store.LoadByPath(FromUTF8(files.File("missing.json"))), nullptr);
  EXPECT_EQ(store.LoadById(3, {FromUTF8(files.File("missing.json"))}), nullptr);
  EXPECT_EQ(store.LoadById(3, {}), nullptr);
}

}  // namespace
}  // namespace skeletontest
