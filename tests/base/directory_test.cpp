// Directory listing: type filters, the wildcard, and the tree listings against find.
#include "base/directory.h"
#include "base/path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/support.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;

// Collects into a set because directory order isn't fixed. A folder that can't be opened gives an
// empty set, just like one without matches.
std::set<std::string> Listed(const TString& dir, int flags, const TString& pattern = L"*") {
  std::set<std::string> names;
  TDirectory listing;
  if (!listing.Open(dir)) return names;
  TString name;
  // GetNext takes no pattern or flags; it goes on with those given to GetFirst.
  for (bool more = listing.GetFirst(name, pattern, flags); more; more = listing.GetNext(name))
    names.insert(ToUTF8(name));
  return names;
}

TEST(Directory, ListsByType) {
  testsupport::TempDir dir;
  WriteFileBytes(dir.File("a"), "");
  WriteFileBytes(dir.File("b.txt"), "");
  std::filesystem::create_directory(dir.Path() / "c");
  TString root = FromUTF8(dir.Path().string());
  using Names = std::set<std::string>;
  // The entries "." and ".." are left out, although they are folders too.
  EXPECT_EQ(Listed(root, TDirectory::kDirs), (Names{"c"}));
  EXPECT_EQ(Listed(root, TDirectory::kFiles), (Names{"a", "b.txt"}));
  EXPECT_EQ(Listed(root, 3), (Names{"a", "b.txt", "c"}));
  // An empty pattern lists everything here, while MatchWildcard lets an empty pattern match no
  // "x".
  EXPECT_EQ(Listed(root, 3, L""), (Names{"a", "b.txt", "c"}));
  EXPECT_EQ(Listed(root, 3, L"*.txt"), (Names{"b.txt"}));

  TDirectory missing;
  TString name;
  EXPECT_FALSE(missing.Open(root + L"/none"));
  // After a failed Open, GetFirst reports nothing.
  EXPECT_FALSE(missing.GetFirst(name, L"*", 3));
}

TEST(Directory, MatchWildcard) {
  // A star stops at the first character equal to the one after it and isn't tried again further
  // on. In a.b.png it stops at the first dot, and "b.png" then fails against "png".
  struct Case {
    const wchar_t* name;
    const wchar_t* pattern;
    bool match;
  } cases[] = {
      {L"a.png", L"*.png", true},   {L"a.b.png", L"*.png", false}, {L"", L"*", true},
      {L"ab", L"ab*", true},        {L"abc", L"ab*", true},        {L"ab", L"abc", false},
      {L"abc", L"ab", false},       {L"abc", L"abc", true},        {L"abc", L"a*", true},
      {L"save1.sav", L"save*.sav", true}, {L"x", L"", false},   {L"a", L"*.txt", false},
      {L"ab", L"ab**", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Directory, GetAllFilesOrderAndPrefixes) {
  testsupport::TempDir dir;
  std::string g = dir.File("g");
  // The parent g doesn't exist yet and is created along with sub.
  ASSERT_TRUE(MakeDirectories(FromUTF8(g + "/sub")));
  WriteFileBytes(g + "/x.png", "");
  WriteFileBytes(g + "/sub/y.png", "");
  wxArrayString files;
  // Files in subfolders come before those in the folder itself. Without a trailing slash on the
  // folder, its own files keep a leading one, as in "/x.png".
  GetAllFiles(FromUTF8(g), files, L"");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], L"sub/y.png");
  EXPECT_EQ(files[1], L"/x.png");
  wxArrayString dirs;
  GetAllDirs(FromUTF8(g), dirs);
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(dirs[0], L"sub");
}

TEST(Directory, GetAllFilesMatchesFind) {
  testsupport::TempDir dir;
  std::string root = dir.File("tree");
  for (const char* d : {"a/b/c", "a/d", "e", "\xc3\xa9t\xc3\xa9/f"})
    ASSERT_TRUE(MakeDirectories(FromUTF8(root + "/" + d)));
  for (const char* f : {"top.txt", "a/1", "a/b/2.png", "a/b/c/3", "a/d/4", "\xc3\xa9t\xc3\xa9/f/5 x"})
    WriteFileBytes(root + "/" + f, "");
  // The link points to a file, but find -type f leaves it out, so GetAllFiles must too.
  RunCommand("ln -s top.txt " + ShellQuote(root + "/link"));
  wxArrayString files;
  // The trailing slash makes top-level names come out without a leading one, as find's %P prints
  // them.
  GetAllFiles(FromUTF8(root + "/"), files, L"");
  std::set<std::string> ours;
  for (const TString& f : files) ours.insert(ToUTF8(f));
  // The set would hide a file listed twice; comparing sizes reveals it.
  EXPECT_EQ(ours.size(), files.size());
  std::set<std::string> theirs;
  std::istringstream found(RunCommand("cd " + ShellQuote(root) + " && find . -type f -printf '%P\\n'").output);
  for (std::string line; std::getline(found, line);) theirs.insert(line);
  EXPECT_EQ(ours, theirs);
}

}  // namespace
