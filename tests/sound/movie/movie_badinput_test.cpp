// Movies that can't play log why, end at the next refresh and close at once.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>

#include "sound/audiodevice.h"
#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using movietest::Fixture;
using movietest::OpenMovie;
using movietest::WaitFor;
using Clock = std::chrono::steady_clock;

bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

TEST(MovieBadInput, EachFailureIsLoggedAndEndsTheMovie) {
  struct Case {
    const char* fixture;  // null: a file that does not exist
    const char* message;  // "{}" stands for the file name
  };
  const Case cases[] = {
      {nullptr, "Could not open video file '{}'"},
      {"empty.mp4", "Could not open file {}"},
      {"text.mp4", "Could not open file {}"},
      {"truncated.mp4", "Could not open file {}"},
      {"nodecoder.mkv", "{}: could not open codecs"},
  };
  for (const Case& c : cases) {
    std::string path = c.fixture ? Fixture(c.fixture) : movietest::FixtureDir().File("missing.mp4");
    SCOPED_TRACE(path);
    std::string message = c.message;
    message.replace(message.find("{}"), 2, path);
    testsupport::TLogCapture log;
    TMovie movie;
    OpenMovie(movie, path);
    ASSERT_TRUE(WaitFor([&] { return Logged(log, message); })) << log.Bytes();
    ASSERT_TRUE(WaitFor([&] { return movie.HasChosenStreams(); }));
    EXPECT_EQ(movie.GetDuration(), 0.0f);
    auto start = Clock::now();
    EXPECT_FALSE(movie.Update()) << "the movie ends at its next refresh";
    // That the refresh does not wait is a time: MovieTimedChecks of scripts/test --long checks it.
    const std::chrono::duration<double> limit(0.1 * testsupport::TimeScale());
    if (testsupport::TimedChecks()) { EXPECT_LT(Clock::now() - start, limit); }
    EXPECT_FALSE(movie.HasState());
    EXPECT_EQ(movie.GetWidth(), 0);
  }
}

// A movie whose picture stream gives no picture once waited in its refresh for a picture that
// never came, whether a device played its sound or none did: the owner's frame never went on.
TEST(MovieBadInput, AMovieWithoutPicturesLetsTheFrameGoOnAndEnds) {
  struct Case {
    bool device;  // an OpenAL device plays the sound, else no context is current
    bool loop;
  };
  const Case cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  testsupport::ScopedEnvironment environment;
  environment.Set("ALSOFT_DRIVERS", "null");
  EnsureAudioDevice();
  ALCcontext* const playerContext = alcGetCurrentContext();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "device " << c.device << ", loop " << c.loop);
    alcMakeContextCurrent(c.device ? playerContext : nullptr);
    TMovie movie;
    OpenMovie(movie, Fixture("nopictures.mkv"));
    movie.SetLoop(c.loop);
    ASSERT_TRUE(WaitFor([&] { return movie.HasChosenStreams(); }));
    int refreshes = 0;
    testsupport::EndsOrExit(
        60, [&] {
          // A looping movie goes on until its owner stops it; one that does not loop ends.
          while (movie.Update() && (!c.loop || refreshes < 50)) ++refreshes;
        },
        [&] { return "the movie's refresh did not return"; });
    EXPECT_EQ(movie.HasState(), c.loop);
    movie.Close();
  }
  alcMakeContextCurrent(playerContext);
}

TEST(MovieBadInput, ClosingAPlayingMovieStopsItsThreadsAtOnce) {
  for (const char* fixture : {"multi.mkv", "audio.ogg", "video.mp4"}) {
    SCOPED_TRACE(fixture);
    TMovie movie;
    OpenMovie(movie, Fixture(fixture));
    movie.SetLoop(true);
    ASSERT_TRUE(WaitFor([&] { return movie.GetQueuedPackets(0) + movie.GetQueuedPackets(1) > 0; }));
    // Joining the decoders' own worker threads takes a while on a loaded machine; a movie
    // that waited for its end would take its 2 s.
    auto start = Clock::now();
    movie.Close();
    if (testsupport::TimedChecks()) { EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)); }
  }
}

TEST(MovieBadInput, AMovieWithoutStateDoesNothing) {
  TMovie movie;
  TSize window(320, 200);
  EXPECT_TRUE(movie.Open(L"never.mp4", nullptr, nullptr, nullptr, L"", L"", false, &window, 0, nullptr, 0));
  EXPECT_FALSE(movie.HasState());
  EXPECT_FALSE(movie.Update());
  EXPECT_FALSE(movie.Draw(0, 0, 10, 10));
  EXPECT_EQ(movie.GetWidth(), 0);
  EXPECT_EQ(*movie.GetColor(), 0u);
  movie.Seek(1.0f);
  movie.Pause();
  EXPECT_FALSE(movie.IsPaused());
  movie.Close();
}

}  // namespace
