// Opening and closing movies over and over, while they play, seek and loop, leaves no thread.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"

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

/// A dozen by default; scripts/test --long runs a hundred of each.
int Cycles() {
  const char* cycles = std::getenv("QUENVALINE_MOVIE_CYCLES");
  return cycles ? std::atoi(cycles) : 12;
}

TEST(MovieCycles, OpenCloseCyclesOfEachFixtureJoinEveryThread) {
  // The first movie opens the sound device, whose threads stay for the process.
  {
    TMovie first;
    OpenMovie(first, Fixture("video.mp4"));
    first.Close();
  }
  const int threads = CountThreads();
  for (const char* fixture : {"multi.mkv", "audio.ogg", "video.mp4", "nodecoder.mkv"}) {
    SCOPED_TRACE(fixture);
    std::string path = Fixture(fixture);
    int64_t wholeMovie = 0;
    for (const movietest::TProbedStream& stream : ProbeStreams(path)) wholeMovie += stream.packets;
    for (int cycle = 0; cycle < Cycles(); ++cycle) {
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
