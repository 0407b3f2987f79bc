// Paths: taking them apart, normalising, directory chains and the temporary directory.
#include "base/filename.h"
#include "base/fileops.h"
#include "base/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;

// Runs each test inside a fresh folder, so relative paths land there.
class InTempDir : public ::testing::Test {
protected:
  // The current directory belongs to the whole process, so it is saved before the change and
  // TearDown puts it back. Otherwise later tests would resolve relative paths in this test's
  // folder.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
  }
  // Carries no '/' at its end, so callers add one before the next name.
  TString Root() const { return FromUTF8(dir_.Path().string()); }

  TempDir dir_;
  std::filesystem::path old_;
  // Captures the log for the whole length of a test, which lets a test count the lines it caused.
  testsupport::TLogCapture log_;
};

TEST(FileName, TakesPathsApart) {
  EXPECT_EQ(wxFileName(L"a\\b//c"), L"a/b/c");
  struct Case {
    const wchar_t* path;
    const wchar_t* fullName;
    const wchar_t* name;
    const wchar_t* ext;
  } cases[] = {
      {L"scenes/room.png", L"room.png", L"room", L"png"},
      {L"a/b.tar.gz", L"b.tar.gz", L"b.tar", L"gz"},
      {L"dir.old/file", L"file", L"file", L"old/file"},
      {L"room.png", L"room.png", L"room", L"png"},
  };
  // GetExt takes all that follows the last dot of the whole path, so "dir.old/file" gives
  // "old/file", while GetName looks only behind the last '/' and gives "file".
  for (const Case& c : cases) {
    wxFileName path(c.path);
    EXPECT_EQ(path.GetFullName(), c.fullName) << c.path;
    EXPECT_EQ(path.GetName(), c.name) << c.path;
    EXPECT_EQ(path.GetExt(), c.ext) << c.path;
  }
  // A backslash brought back by a string operation still separates names.
  wxFileName mixed(L"a/b");
  mixed += L"\\c.png";
  EXPECT_EQ(mixed.GetFullName(), L"c.png");
  EXPECT_EQ(wxFileName(L"scenes/room.png").GetPath(), L"scenes/");
  EXPECT_EQ(wxFileName(L"room.png").GetPath(), L"");
  EXPECT_TRUE(wxFileName(L"/a").IsAbsolute());
  EXPECT_FALSE(wxFileName(L"").IsAbsolute());
}

TEST(FileName, ChangesParts) {
  struct Case {
    const wchar_t* path;
    // A member pointer lets one loop run every setter; they must all share this signature.
    void (wxFileName::*change)(const TString&);
    const wchar_t* argument;
    const wchar_t* result;
  } cases[] = {
      {L"a/pic.png", &wxFileName::SetExt, L"webp", L"a/pic.webp"},
      {L"a/b.png", &wxFileName::SetName, L"x", L"a/x.png"},
      {L"a/b", &wxFileName::SetName, L"x", L"a/x"},
      {L"a.d/b", &wxFileName::SetName, L"x", L"a.d/x"},
      {L"a/b.png", &wxFileName::SetFullName, L"x", L"a/x"},
      {L"a/b.png", &wxFileName::SetPath, L"c/", L"c/b.png"},
      {L"a/b.png", &wxFileName::AppendDir, L"d", L"a/d/b.png"},
      {L"b.png", &wxFileName::AppendDir, L"d", L"d/b.png"},
  };
  for (const Case& c : cases) {
    wxFileName path(c.path);
    (path.*c.change)(c.argument);
    // SetName keeps the extension and doesn't mistake the dot in "a.d/b" for one. SetFullName
    // replaces name and extension together, so "a/b.png" becomes "a/x".
    EXPECT_EQ(path, c.result) << c.path << " with " << c.argument;
  }
  wxFileName dirs(L"/a\\b/c.png");
  // The leading '/' yields an empty first piece and the file name is left out: "/a/b/c.png" gives
  // "", "a" and "b".
  wxArrayString pieces = dirs.GetDirs();
  EXPECT_EQ(dirs, L"/a/b/c.png");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], L"");
  EXPECT_EQ(pieces[2], L"b");
}

TEST_F(InTempDir, ExistingDirectoriesAreUsedWhole) {
  ASSERT_TRUE(MakeDirectories(L"data/game/a"));
  wxFileName dir(L"data/game/a");
  // The folder exists, so the whole path counts as directory, and no '/' is added. SetFullName
  // then joins directly: "data/game/a" and "x" make "data/game/ax".
  EXPECT_EQ(dir.GetPath(), L"data/game/a");
  dir.SetFullName(L"x");
  EXPECT_EQ(dir, L"data/game/ax");

  wxFileName image(Root() + L"/data/game/scenes/a.png");
  image.MakeRelativeTo(Root() + L"/data/game/");
  EXPECT_EQ(image, L"scenes/a.png");
  wxFileName inCwd(Root() + L"/data/x.png");
  inCwd.MakeRelative();
  EXPECT_EQ(inCwd, L"data/x.png");
  // DirExists asks about the directory part: "y" was never made, but "data/game" was.
  EXPECT_TRUE(wxFileName(L"data/game/y").DirExists());
  EXPECT_EQ(ExistingDirOrEmpty(L"data"), L"data");
  EXPECT_EQ(ExistingDirOrEmpty(L"nothing"), L"");
  EXPECT_EQ(GetCwd(), FromUTF8(std::filesystem::current_path().string()));
}

TEST(StandardDirs, AppDataDirIsTheProgramsDirectory) {
  // Linux keeps a link to the running program here. parent_path() drops the final '/', which
  // GetAppDataDir includes, so it is added back.
  std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(GetAppDataDir(), FromUTF8(program));
  EXPECT_EQ(GetDocumentsDir(), FromUTF8(program + "../Documents"));
}

TEST(NormalizePath, RemovesWholeParentReferences) {
  // Only a component that is exactly ".." removes the one before it, so "..x", "..." and
  // "file..txt" stay, and so does a single ".".
  struct Case {
    const wchar_t* path;
    const wchar_t* normalised;
  } cases[] = {
      {L"/a/b/../c", L"/a/c"},
      {L"x/a/../b", L"x/b"},
      {L"/a/b/../../c", L"/c"},
      {L"a/../b", L"a/../b"},  // no '/' before the component: kept
      {L"../x", L"../x"},
      {L"a\\b\\..\\c", L"a/c"},
      {L"/a/./b", L"/a/./b"},
      {L"/a/file..txt", L"/a/file..txt"},
      {L"/a/b/file..txt", L"/a/b/file..txt"},
      {L"/a/b/..x", L"/a/b/..x"},
      {L"/a/b/...", L"/a/b/..."},
      {L"x/../../y", L"x/../../y"},  // a ".." doesn't cancel another
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizePath(c.path), c.normalised) << c.path;
}

TEST_F(InTempDir, MakeDirectoriesCreatesWhatMkdirPCreates) {
  for (mode_t mask : {022, 007}) {
    mode_t old = umask(mask);
    // The mask is printed in decimal: 022 gives "ours18" and "theirs18", 007 gives "ours7" and
    // "theirs7".
    std::string ours = "ours" + std::to_string(mask), theirs = "theirs" + std::to_string(mask);
    for (const char* chain : {"a/b/c", "a/d", "e//f/", "g/\xc3\xa9t\xc3\xa9"}) {
      EXPECT_TRUE(MakeDirectories(FromUTF8(ours + "/" + chain))) << chain;
      // The shell inherits the umask set above, so both trees are made under the same mask.
      RunCommand("mkdir -p " + ShellQuote(theirs + "/" + chain));
    }
    EXPECT_TRUE(MakeDirectories(Root() + FromUTF8("/" + ours + "/abs/x")));
    RunCommand("mkdir -p " + ShellQuote(theirs + "/abs/x"));
    // The umask is process-wide as well. The checks before this line are EXPECTs, which don't
    // leave the loop, so it is restored even after a failure.
    umask(old);
    auto list = [](const std::string& dir) {
      // Prints path, type and octal mode. The cd makes the paths relative so that the two trees
      // can match, and the sort removes the order in which find meets the entries.
      return RunCommand("cd " + ShellQuote(dir) + " && find . -printf '%p %y %m\\n' | sort").output;
    };
    EXPECT_EQ(list(ours), list(theirs)) << "umask " << mask;
  }
}

TEST_F(InTempDir, MakeDirectoriesEdgeCases) {
  EXPECT_TRUE(MakeDirectories(L""));
  // The path is normalised before anything is created, so "a/b" never appears.
  EXPECT_TRUE(MakeDirectories(L"a/b/../c"));
  EXPECT_TRUE(DirExists(L"a/c"));
  EXPECT_FALSE(DirExists(L"a/b"));
  testsupport::WriteFileBytes("file", "x");
  EXPECT_FALSE(MakeDirectories(L"file/sub"));
  std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Error creating directory file"), std::string::npos) << lines[0];
}

TEST_F(InTempDir, TempDirComesFromTheEnvironment) {
  std::string root = dir_.Path().string();
  // A '/' is added without looking for one, hence the doubled "//" in the second case.
  setenv("TMPDIR", root.c_str(), 1);
  EXPECT_EQ(GetTempDir(), FromUTF8(root + "/"));
  setenv("TMPDIR", (root + "/").c_str(), 1);
  EXPECT_EQ(GetTempDir(), FromUTF8(root + "//"));
  // A TMPDIR that names no existing folder is passed over and TMP is tried next.
  setenv("TMPDIR", (root + "/missing").c_str(), 1);
  setenv("TMP", root.c_str(), 1);
  EXPECT_EQ(GetTempDir(), FromUTF8(root + "/"));

  setenv("TMPDIR", (root + "/").c_str(), 1);
  // The list is global, so entries from elsewhere are dropped before its size is checked.
  // CreateTempFileName records the path, and RemoveTempFiles deletes what is recorded and empties
  // the list.
  gTempFiles.clear();
  TString name = CreateTempFileName(L"save", L".xml");
  EXPECT_EQ(name, FromUTF8(root + "/save.xml"));
  ASSERT_EQ(gTempFiles.size(), 1u);
  EXPECT_EQ(gTempFiles[0], root + "/save.xml");
  testsupport::WriteFileBytes(root + "/save.xml", "x");
  RemoveTempFiles();
  EXPECT_TRUE(gTempFiles.empty());
  EXPECT_FALSE(std::filesystem::exists(root + "/save.xml"));
  // The environment outlives the test, and its folder would be a wrong answer for later ones.
  unsetenv("TMPDIR");
  unsetenv("TMP");
}

}  // namespace
