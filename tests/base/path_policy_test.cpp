// The path policy judged against the file system as the kernel walks it: folders that are
// links, links out of a folder, ".." through a link, and paths that only their words judge.
#include "base/path_policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

TEST(PathPolicy, JudgesTheFileAPathReaches) {
  testsupport::TempDir root;
  for (const char* folder : {"real-game/sub", "data", "outside"}) fs::create_directories(root.File(folder));
  // The game's folder is reached through a link, as an installer might leave it.
  fs::create_directory_symlink(root.File("real-game"), root.File("game"));
  fs::create_directory_symlink(root.File("outside"), root.File("real-game/sub/out"));
  fs::create_directory_symlink(root.File("data"), root.File("real-game/to-data"));
  TPathPolicy paths;
  paths.SetGameFolder(root.File("game"));
  paths.SetPlayerFolders(root.File("data"), "", "");
  struct Case {
    std::string path;
    bool read, write;
  };
  const Case cases[] = {
      {root.File("game/sub/x"), true, false},
      {root.File("real-game"), true, false},
      {root.File("game/sub/../../game/x"), true, false},
      {root.File("game/sub/out/x"), false, false},
      // The kernel takes ".." after a link from the link's target, not from the link's folder.
      {root.File("game/sub/out/../data/x"), true, true},
      {root.File("game/sub/out/../outside/x"), false, false},
      {root.File("game/to-data/new.txt"), true, true},
      {root.File("data/missing/../new.txt"), true, true},
      {root.File("data/../outside/x"), false, false},
      {root.File("data2"), false, false},
      {"/etc/passwd", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths.Refusal(c.path, TPathAccess::kRead).empty(), c.read) << c.path;
    EXPECT_EQ(paths.Refusal(c.path, TPathAccess::kWrite).empty(), c.write) << c.path;
  }
}

TEST(PathPolicy, PeersPathsAreJudgedByTheirWords) {
  for (const char* inside : {"", "a", "a/b/../c", "./a", "a/..", "a\\b"}) EXPECT_TRUE(StaysInsideFolder(inside)) << inside;
  for (const char* outside : {"/a", "..", "../a", "a/../../b", "a\\..\\..\\b", "\\a"})
    EXPECT_FALSE(StaysInsideFolder(outside)) << outside;
}

}  // namespace
