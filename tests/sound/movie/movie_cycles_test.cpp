// Opening and closing movies over and over, while they play, seek and loop, leaves no thread.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"
#include "tests/support/support.h"

namespace {

using movietest::CountThreads;
using movietest::Fixture;
using movietest::OpenMovie;
using movietest::ProbeStreams;
using movietest::PlayUntil;
using movietest::WaitFor;

int64_t QueuedPackets(const TMovie& movie) {
  return movie.GetQueuedPackets(0) + movie.GetQueuedPackets(1) + movie.GetQueuedPackets(2);
}

/// Each kind of cycle once by default (a looping one plays a whole movie); scripts/test --long
/// runs a hundred of each.
int Cycles() { return testsupport::RunLength("QUENVALINE_MOVIE_CYCLES", 4); }

/// Opens the movie, takes it as far as the kind of cycle says and closes it.
void Cycle(const std::string& path, int cycle, int64_t wholeMovie) {
  TMovie movie;
  OpenMovie(movie, path, L"en", L"en");
  movie.SetLoop(cycle % 2 == 0);
  switch (cycle % 4) {
    case 0: break;  // closed while the input opens
    case 1: WaitFor([&] { return QueuedPackets(movie) > 0 || !movie.Update(); }); break;
    case 2:
      WaitFor([&] { return movie.HasChosenStreams(); });
      movie.Seek(1.0f);
      movie.Pause();
      movie.Update();
      break;
    case 3:
      // Looping: more packets than the movie has.
      movie.SetLoop(true);
      WaitFor([&] { return QueuedPackets(movie) > wholeMovie || !movie.Update(); });
      break;
  }
  movie.Close();
}

TEST(MovieCycles, OpenCloseCyclesOfEachFixtureJoinEveryThread) {
  const char* const fixtures[] = {"multi.mkv", "audio.ogg", "video.mp4", "nodecoder.mkv"};
  std::vector<int64_t> wholeMovies;
  for (const char* fixture : fixtures) {
    int64_t packets = 0;
    for (const movietest::TProbedStream& stream : ProbeStreams(Fixture(fixture))) packets += stream.packets;
    wholeMovies.push_back(packets);
  }
  // One round first starts what stays for the process, whichever test ran before: the sound
  // device's threads, SDL's timer thread.
  for (size_t f = 0; f < std::size(fixtures); ++f)
    for (int cycle = 0; cycle < 4; ++cycle) Cycle(Fixture(fixtures[f]), cycle, wholeMovies[f]);
  const int threads = CountThreads();
  for (size_t f = 0; f < std::size(fixtures); ++f) {
    SCOPED_TRACE(fixtures[f]);
    for (int cycle = 0; cycle < Cycles(); ++cycle) {
      Cycle(Fixture(fixtures[f]), cycle, wholeMovies[f]);
      // A thread of a library may still be on its way out; one that stays is a leak.
      WaitFor([&] { return CountThreads() == threads; }, std::chrono::seconds(2));
      ASSERT_EQ(CountThreads(), threads) << "cycle " << cycle;
    }
  }
  EXPECT_TRUE(TMovie::OpenMovies().empty());
}

TEST(MovieCycles, ALoopingMovieStartsOverAndAnEndedOneEnds) {
  std::string path = Fixture("video.mp4");
  long packets = ProbeStreams(path).front().packets;
  TMovie movie;
  OpenMovie(movie, path);
  movie.SetLoop(true);
  ASSERT_TRUE(PlayUntil(movie, [&] { return movie.GetQueuedPackets(0) > 2 * packets; }));
  EXPECT_FALSE(movie.HasEnded());
  EXPECT_TRUE(movie.Update());
  movie.SetLoop(false);
  ASSERT_TRUE(PlayUntil(movie, [&] { return movie.HasEnded(); }));
  EXPECT_EQ(movie.GetQueuedPackets(0) % packets, 0);
  EXPECT_EQ(movie.GetDuration(), 0.0f) << "an ended movie has no length left";
  EXPECT_FALSE(movie.Update());
}

TEST(MovieCycles, AMoviePausedBeforeItsFirstPictureStillReturnsFromUpdate) {
  TMovie movie;
  OpenMovie(movie, Fixture("video.mp4"));
  ASSERT_TRUE(WaitFor([&] { return movie.HasChosenStreams(); }));
  movie.Pause();
  // The decoder fills the picture queue meanwhile; none of its pictures may be shown while paused.
  ASSERT_TRUE(WaitFor([&] { return movie.GetQueuedPackets(0) > 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(movie.Update());
  movie.Resume();
  EXPECT_TRUE(movie.Update());
  movie.Close();
}

TEST(MovieCycles, TheListOfOpenMoviesKeepsTheirOrder) {
  TMovie a, b, c;
  EXPECT_EQ(TMovie::OpenMovies(), (std::vector<TMovie*>{&a, &b, &c}));
  b.Close();
  EXPECT_EQ(TMovie::OpenMovies(), (std::vector<TMovie*>{&a, &c}));
  {
    TMovie d;
    OpenMovie(d, Fixture("video.mp4"));
    EXPECT_EQ(TMovie::OpenMovies().back(), &d);
  }
  EXPECT_EQ(TMovie::OpenMovies(), (std::vector<TMovie*>{&a, &c})) << "a destroyed movie leaves the list";
}

}  // namespace
