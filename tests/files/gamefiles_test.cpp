/*
 * Writes small containers into a temporary folder, opens them through the game file layer and
 * checks which bytes or which failure a member path leads to. WriteOne builds a container of one
 * member and returns the path that ReadAll can later resolve. The PackedGame tests start with a
 * main container already open and add further kinds beside it. Open containers and the watcher are
 * global state, so teardown clears both before the next test.
 */
#include "files/gamefiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fileops.h"
#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/filestream.h"
#include "files/storedform.h"
#include "tests/files/fixture.h"
#include "tests/support/log_capture.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFileBytes;

const TString kPassword = L"GAMEPASSWORD";

// Writes a container of one member holding text; returns the member path.
TString WriteOne(const TempDir& dir, const std::string& source, const std::string& text, int kind,
                 long part, const std::string& target) {
  WriteFileBytes(dir.File(source), text);
  TComposedFile container;
  // List containers are given their target path at setup as well; the other kinds get it only in
  // Write.
  if (kind >= kComposedList) container.ResetForContainerList(part, FromUTF8(dir.File(target)), true, false);
  else container.ResetForWriting(part, kind, true);
  TString memberPath;
  // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
  // macros. After a failure here the caller still goes on.
  EXPECT_TRUE(container.AddFile(FromUTF8(dir.File(source)), &memberPath, nullptr, 0));
  EXPECT_TRUE(container.Write(FromUTF8(dir.File(target)), kPassword, nullptr));
  return memberPath;
}

std::string ReadAll(const TString& path) {
  TFile stream;
  TMemoryBuffer data;
  // The marker keeps a failed open or read apart from an empty member, which gives an empty
  // string.
  if (!OpenFileStream(stream, path) || !ReadMemberData(stream, data)) return "<failed>";
  return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetDataLen());
}

class PackedGame : public testing::Test {
protected:
  void SetUp() override {
    gamePath_ = FromUTF8(dir_.File("game.qel"));
    WriteOne(dir_, "game.qed", "<game/>", kComposedMain, -1, "game.qel");
    ASSERT_TRUE(OpenPackedGame(gamePath_, kPassword));
  }
  void TearDown() override {
    // The containers lie in dir_, so they are closed before that folder object is destroyed.
    CloseComposedFiles();
    // A watcher can be a local of the test that sets it, so the pointer must not remain for the
    // next test.
    SetContainerWatcher(nullptr);
  }
  TempDir dir_;
  TString gamePath_;
};

TEST_F(PackedGame, GameDataIsTheLastMainMember) {
  EXPECT_TRUE(IsPackedGame());
  EXPECT_EQ(ReadAll(FromUTF8(dir_.File("game.qed#v#-01#00000#"))), "<game/>");
}

TEST_F(PackedGame, ScenePartsAreChosenByPart) {
  TString inFirst = WriteOne(dir_, "hall.png", "hall", kComposedScenes, 0, "scenes.qs");
  // Both parts name scenes.qs as their target, and the first must stay readable after the second
  // is written.
  TString inSecond = WriteOne(dir_, "cave.png", "cave", kComposedScenes, 1, "scenes.qs");
  TGameComposedFiles files;
  files.scenes = {2, FromUTF8(dir_.File("scenes.qs"))};
  OpenComposedFiles(files, kPassword);
  EXPECT_EQ(ReadAll(inFirst), "hall");
  EXPECT_EQ(ReadAll(inSecond), "cave");
  testsupport::TLogCapture log;
  // With two parts the valid numbers are 0 and 1; -1 stands for a lone part, as the next test
  // shows, and finds nothing here.
  EXPECT_EQ(FindComposedFile({0, -1, kComposedScenes}), nullptr);
  EXPECT_EQ(ReadAll(FromUTF8(dir_.File("hall.png#s#-01#00000#"))), "<failed>");
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Could not find container for file"));
}

TEST_F(PackedGame, OneScenePartIsThePartMinusOne) {
  TString member = WriteOne(dir_, "hall.png", "hall", kComposedScenes, -1, "scenes.qs");
  TGameComposedFiles files;
  files.scenes = {1, FromUTF8(dir_.File("scenes.qs"))};
  OpenComposedFiles(files, kPassword);
  EXPECT_EQ(member, FromUTF8(dir_.File("hall.png#s#-01#00000#")));
  EXPECT_EQ(ReadAll(member), "hall");
}

TEST_F(PackedGame, MissingPartIsRetriedUntilItAppears) {
  struct : TContainerWatcher {
    int missing = 0, found = 0;
    void Missing(TComposedFile&, const TString& reason) override {
      EXPECT_EQ(reason, L"not found");
      ++missing;
    }
    void Found() override { ++found; }
  } watcher;
  SetContainerWatcher(&watcher);
  int& missing = watcher.missing;
  int& found = watcher.found;
  TGameComposedFiles files;
  files.interfaces = {2, FromUTF8(dir_.File("ui.qi"))};
  OpenComposedFiles(files, kPassword);
  const TString member = FromUTF8(dir_.File("bar.png#i#001#00000#"));
  testsupport::TLogCapture log;
  EXPECT_EQ(ReadAll(member), "<failed>");
  EXPECT_EQ(ReadAll(member), "<failed>");
  // Each read tries the missing part again and reports it, so two reads give two calls.
  EXPECT_EQ(missing, 2);
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Could not open."));
  WriteOne(dir_, "bar.png", "bar", kComposedInterfaces, 1, "ui.qi");
  EXPECT_EQ(ReadAll(member), "bar");
  EXPECT_EQ(ReadAll(member), "bar");
  EXPECT_EQ(missing, 2);
  // Found marks the change from missing to present, so the second successful read adds no call.
  EXPECT_EQ(found, 1);
}

TEST_F(PackedGame, ContainerListPartsCountFromOne) {
  TString member = WriteOne(dir_, "a.png", "listed", kComposedList, 2, "second.pak");
  // List paths carry no kind letter, and their last number has six digits instead of five.
  EXPECT_EQ(member, FromUTF8(dir_.File("a.png#002#000000#")));
  WriteOne(dir_, "b.png", "first", kComposedList, 1, "first.pak");
  // The position in this list gives the part: first.pak is 1 and second.pak is 2, matching the
  // numbers they were written with.
  OpenGameContainers(kPassword, {FromUTF8(dir_.File("first.pak")), FromUTF8(dir_.File("second.pak"))});
  EXPECT_EQ(ReadAll(member), "listed");
  EXPECT_EQ(FindComposedFile({0, 0, kComposedList}), nullptr);
  TString movie;
  ASSERT_TRUE(MakeMovieMemberName(L"intro.mp4#001#m00000#", &movie));
  EXPECT_EQ(movie, FromUTF8(dir_.File("first.pak")));
  testsupport::TLogCapture log;
  EXPECT_EQ(ReadAll(L"intro.mp4#001#m00000#"), "<failed>");
}

TEST_F(PackedGame, MovieMembersNameTheirPartFile) {
  TGameComposedFiles files;
  files.movies = {3, FromUTF8(dir_.File("movies.qv"))};
  OpenComposedFiles(files, kPassword);
  TString part;
  ASSERT_TRUE(MakeMovieMemberName(L"x.ogv#m#007#00000#", &part));
  // Part 7 exceeds the count of 3 and no such file was written, so the name is simply the base
  // path plus the suffix's 007.
  EXPECT_EQ(part, FromUTF8(dir_.File("movies.qv007")));
  EXPECT_FALSE(MakeMovieMemberName(L"x.ogv", &part));
}

TEST_F(PackedGame, PackedMovieHeadTogglesInPlace) {
  TGameComposedFiles files;
  files.movies = {1, FromUTF8(dir_.File("movies.qv"))};
  OpenComposedFiles(files, kPassword);
  const std::string movie = fixture::Bytes(1000, 3);
  WriteFileBytes(dir_.File("movies.qv002"), movie);
  TString part;
  ASSERT_TRUE(TogglePackedMovieHead(L"intro.ogv#m#002#00000#", &part, L"MOVIEKEY01"));
  EXPECT_EQ(part, FromUTF8(dir_.File("movies.qv002")));
  EXPECT_NE(testsupport::ReadFileBytes(dir_.File("movies.qv002")), movie);
  // The same call with the same key undoes itself: the first changes the bytes on disk, the second
  // restores all 1000.
  ASSERT_TRUE(TogglePackedMovieHead(L"intro.ogv#m#002#00000#", L"MOVIEKEY01"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.File("movies.qv002")), movie);
  // Only the kind letter differs from the call above, and s is refused.
  EXPECT_FALSE(TogglePackedMovieHead(L"intro.ogv#s#002#00000#", L"MOVIEKEY01"));
}

TEST_F(PackedGame, ExtractedMemberIsATemporaryCopy) {
  TString member = WriteOne(dir_, "clip.ogv", "movie bytes", kComposedGameFiles, -1, "files.qo");
  TGameComposedFiles files;
  files.gameFiles = {1, FromUTF8(dir_.File("files.qo"))};
  OpenComposedFiles(files, kPassword);
  TString extracted;
  ASSERT_TRUE(ExtractFileFromContainer(member, L"videos/clip.ogv", &extracted));
  EXPECT_EQ(testsupport::ReadFileBytes(ToUTF8(extracted)), "movie bytes");
  EXPECT_TRUE(extracted.EndsWith(L"clip.ogv"));
  RemoveTempFiles();
  // A path without a container suffix names no member, so extraction fails.
  EXPECT_FALSE(ExtractFileFromContainer(L"clip.ogv", L"clip.ogv", &extracted));
}

TEST_F(PackedGame, PathsWithASuffixCountAsPacked) {
  WriteFileBytes(dir_.File("loose.png"), "x");
  // Neither this file nor a scenes container exists here; the suffix alone decides.
  EXPECT_TRUE(IsPathInContainer(L"nothing.png#s#000#00001#"));
  EXPECT_FALSE(IsPathInContainer(FromUTF8(dir_.File("loose.png"))));
}

TEST(GameFiles, PlainFilesOpenFromDisk) {
  TempDir dir;
  WriteFileBytes(dir.File("loose.txt"), "plain text");
  const TString path = FromUTF8(dir.File("loose.txt"));
  EXPECT_EQ(ReadAll(path), "plain text");
  TMemoryFile file;
  ASSERT_TRUE(OpenFileData(file, path));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetData()), file.GetSize()), "plain text");
  testsupport::TLogCapture log;
  EXPECT_FALSE(OpenFileData(file, FromUTF8(dir.File("gone.txt"))));
  TFile stream;
  EXPECT_FALSE(OpenFileStream(stream, FromUTF8(dir.File("gone.txt"))));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("could not be opened"));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Could not open file '"));
}

TEST(ContainerPasswords, SettingsStartWithTheBuildDefaults) {
  const TContainerPasswords defaults = DefaultContainerPasswords();
  for (const TString* password : {&defaults.gameData, &defaults.movie, &defaults.savegame}) {
    EXPECT_FALSE(password->IsEmpty());
    for (wchar_t c : *password) EXPECT_TRUE((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'));
  }
  EXPECT_EQ(defaults.gameData.size(), 12u);
  EXPECT_EQ(defaults.movie.size(), 10u);
  EXPECT_EQ(defaults.savegame.size(), 13u);
  // Compares the live settings with the defaults, so it holds only while nothing earlier in the
  // process has changed them.
  EXPECT_EQ(ContainerPasswords().gameData, defaults.gameData);
}

}  // namespace
