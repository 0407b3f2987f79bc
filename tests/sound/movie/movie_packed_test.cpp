// Movies from the packed game: enciphered movie parts, container-list movies and members of
// a container play as their loose files do, and the game's files are never written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/memberpath.h"
#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"

namespace {

using movietest::Fixture;
using movietest::OpenMovie;
using movietest::ProbeStreams;
using movietest::PlayUntil;
using movietest::WaitFor;
using testsupport::RunCommand;
using testsupport::ShellQuote;

// Writes a small packed game into a temporary folder, opens it, and plays the movie from each form
// it is stored in, comparing the packets that reach the video queue with ffprobe's count for the
// loose file. The fixture writes and opens the game before each test and closes the containers
// after it. One test plays in this process; the other starts this binary again, steered by
// environment variables, so that the player can be killed or run as a user whom file modes bind.
// Both compare the movie part before and after playing.
const TString kPassword = L"GAMEPASSWORD";
const char* const kChildDir = "QUENVALINE_MOVIE_CHILD_DIR";
const char* const kChildLoops = "QUENVALINE_MOVIE_CHILD_LOOPS";

std::string In(const std::string& dir, const std::string& name) { return dir + "/" + name; }

const TString& PartMember() {
  static const TString path = MakeMemberPath(L"intro.mp4", kComposedMovies, 0, 0);
  return path;
}

/// Opens the packed game written by WritePackedGame.
void OpenPackedGameIn(const std::string& dir) {
  ASSERT_TRUE(OpenPackedGame(FromUTF8(In(dir, "game.qel")), kPassword));
  TGameComposedFiles containers;
  // WritePackedGame makes no movies.qm: the path names the container, while the file on disk is
  // its part, movies.qv000, beside it.
  containers.movies = {1, FromUTF8(In(dir, "movies.qm"))};
  containers.gameFiles = {1, FromUTF8(In(dir, "files.qo"))};
  OpenComposedFiles(containers, kPassword);
  OpenGameContainers(kPassword, {FromUTF8(In(dir, "list.mp4"))});
}

/// The game, its movie part "movies.qv000" with the head enciphered, a container-list movie,
/// and a game-files container with the movie in several stored forms; returns those members.
std::vector<TString> WritePackedGame(const std::string& dir, const std::string& loose) {
  testsupport::WriteFileBytes(In(dir, "game.qed"), "<game/>\n");
  TComposedFile game;
  game.ResetForWriting(-1, kComposedMain, true);
  TString gameMember;
  // The checks here are EXPECT because gtest's ASSERT macros need a function returning void, and
  // this one returns the members.
  EXPECT_TRUE(game.AddFile(FromUTF8(In(dir, "game.qed")), &gameMember, nullptr, 0));
  EXPECT_TRUE(game.Write(FromUTF8(In(dir, "game.qel")), kPassword, nullptr));

  std::string bytes = testsupport::ReadFileBytes(loose);
  testsupport::WriteFileBytes(In(dir, "movies.qv000"), bytes);
  EXPECT_TRUE(XorFileHead(FromUTF8(In(dir, "movies.qv000")), ContainerPasswords().movie));
  // Without this check an XorFileHead that succeeded but changed nothing would leave the encrypted
  // case playing a plain file.
  EXPECT_NE(testsupport::ReadFileBytes(In(dir, "movies.qv000")), bytes);
  testsupport::WriteFileBytes(In(dir, "list.mp4"), bytes);

  TComposedFile files;
  files.ResetForWriting(-1, kComposedGameFiles, true);
  std::vector<TString> members;
  // One member for each stored form: plain, head enciphered, wholly enciphered, and compressed as
  // well as enciphered. The paths are collected in this order before the container is written.
  for (uint64_t flags : {uint64_t{0}, uint64_t{kMemberHeadEnciphered}, uint64_t{kMemberEnciphered},
                         uint64_t{kMemberCompressed | kMemberEnciphered}}) {
    TString member;
    EXPECT_TRUE(files.AddFile(FromUTF8(loose), &member, nullptr, flags | kMemberSizeAtWrite));
    members.push_back(member);
  }
  EXPECT_TRUE(files.Write(FromUTF8(In(dir, "files.qo")), kPassword, nullptr));
  return members;
}

// The checksum shows changed contents; the modification time also shows a rewrite that put the
// same bytes back.
std::string Md5AndMtime(const std::string& path) {
  return RunCommand("md5sum " + ShellQuote(path) + " && stat -c %Y " + ShellQuote(path)).output;
}

class MoviePacked : public testing::Test {
protected:
  void SetUp() override {
    loose_ = Fixture("video.mp4");
    members_ = WritePackedGame(dir_.Path().string(), loose_);
    OpenPackedGameIn(dir_.Path().string());
    part_ = In(dir_.Path().string(), "movies.qv000");
  }
  // The containers are closed here, while dir_ and the files in it still exist.
  void TearDown() override { CloseComposedFiles(); }

  /// Runs this binary's child test on the game, as another user when we are root, so that
  /// the part file's read-only mode holds.
  std::string ChildCommand(bool loops) {
    // The link is resolved in this process, since /proc/self in a started command would name that
    // command instead.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Root may write a file whatever its mode, so the child gets unprivileged ids and drops its
    // extra groups.
    std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // env and setpriv each replace themselves with the next program, so the process started is in
    // the end the player itself. The filter selects the child test alone, which keeps the child
    // from starting children of its own.
    return std::string("env ") + kChildDir + "=" + ShellQuote(dir_.Path().string()) + (loops ? std::string(" ") + kChildLoops + "=1 " : " ") +
           user + ShellQuote(self) + " --gtest_filter=MoviePackedChild.*";
  }

  testsupport::TempDir dir_;
  std::string loose_;
  std::string part_;
  std::vector<TString> members_;
};

TEST_F(MoviePacked, PackedMoviesPlayAsTheLooseFile) {
  long packets = ProbeStreams(loose_).front().packets;
  // Taken after SetUp has enciphered the part, so the stored form is what must stay as it is.
  std::string before = Md5AndMtime(part_);
  struct Case {
    TString path;
    bool encrypted;
  };
  // The movie part alone is opened with the encrypted flag; the container members go without it,
  // even those stored enciphered.
  std::vector<Case> cases = {{PartMember(), true}, {MakeMemberPath(L"intro.mp4", kComposedListMovie, 1, 0), false}};
  for (const TString& member : members_) cases.push_back({member, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUTF8(c.path));
    TMovie movie;
    OpenMovie(movie, ToUTF8(c.path), L"", L"", c.encrypted);
    // A movie that has ended may already have closed itself during an update, so a lost state
    // counts as the end too.
    ASSERT_TRUE(PlayUntil(movie, [&] { return movie.HasEnded() || !movie.HasState(); }));
    EXPECT_EQ(movie.GetStreamIndex(0), 0);
    EXPECT_EQ(movie.GetQueuedPackets(0), packets);
    movie.Close();
  }
  EXPECT_EQ(Md5AndMtime(part_), before) << "the part file is never written";
}

TEST_F(MoviePacked, AKilledPlayerLeavesThePartFileAndAReadOnlyPartPlays) {
  std::string before = Md5AndMtime(part_);
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0755));
  for (const char* name : {"game.qel", "files.qo", "list.mp4"}) std::filesystem::permissions(In(dir_.Path().string(), name), std::filesystem::perms(0644));
  // Changing the mode touches neither contents nor modification time, so the earlier fingerprint
  // still holds.
  std::filesystem::permissions(part_, std::filesystem::perms(0444));

  std::string log = ShellQuote(In(dir_.Path().string(), "child.log"));
  // The shell waits up to 400 times 0.05 s, about 20 s, for the child's message, lets it play 0.3
  // s more and kills it with a signal that allows no clean-up. The last grep prints the number of
  // matching lines, so "1" proves the player was running before the kill.
  testsupport::CommandResult killed = RunCommand(
      ChildCommand(true) + " > " + log + " 2>&1 & child=$!; for i in $(seq 400); do grep -q 'movie is playing' " + log +
      " && break; sleep 0.05; done; sleep 0.3; kill -9 $child; wait $child; grep -c 'movie is playing' " + log);
  EXPECT_EQ(killed.output, "1\n") << testsupport::ReadFileBytes(In(dir_.Path().string(), "child.log"));
  EXPECT_EQ(Md5AndMtime(part_), before);

  testsupport::CommandResult played = RunCommand(ChildCommand(false) + " 2>&1");
  long packets = ProbeStreams(loose_).front().packets;
  // The newline belongs to the match: without it an expected count of 5 would also be found in
  // "video packets 50".
  EXPECT_NE(played.output.find("video packets " + std::to_string(packets) + "\n"), std::string::npos) << played.output;
  EXPECT_EQ(Md5AndMtime(part_), before);
}

// Run by the test above in a process of its own: plays the part of the game in the folder
// given, to its end or (looping) until it is killed.
TEST(MoviePackedChild, PlaysTheMoviePartOfAGame) {
  const char* dir = std::getenv(kChildDir);
  // In an ordinary run of the whole binary the variable is unset and this test skips itself.
  if (!dir) GTEST_SKIP() << "started by MoviePacked with a game";
  OpenPackedGameIn(dir);
  TMovie movie;
  OpenMovie(movie, ToUTF8(PartMember()), L"", L"", true);
  bool loops = std::getenv(kChildLoops) != nullptr;
  movie.SetLoop(loops);
  ASSERT_TRUE(PlayUntil(movie, [&] { return movie.GetQueuedPackets(0) > 0; }));
  std::printf("movie is playing\n");
  // Output to a file is buffered in full, so without the flush the line would be lost with the
  // killed process and the parent would wait in vain.
  std::fflush(stdout);
  // A seek after each update keeps the player busy moving about the part file when the kill comes.
  if (loops) {
    while (movie.Update()) movie.Seek(0.5f);
  }
  ASSERT_TRUE(PlayUntil(movie, [&] { return movie.HasEnded(); }));
  // The parent searches for this exact line, and the count is read before Close.
  std::printf("video packets %lld\n", static_cast<long long>(movie.GetQueuedPackets(0)));
  movie.Close();
  CloseComposedFiles();
}

}  // namespace
