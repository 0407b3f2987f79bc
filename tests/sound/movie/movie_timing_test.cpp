// A movie's pace through TMovie::Update: its length in wall time, the audio clock against the
// shown picture, and a seek that leaves nothing of before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"

namespace {

using movietest::FixtureDir;
using movietest::OpenMovie;

constexpr double kFrame = 0.04;  // 25 pictures a second

/// Seconds of movie and runs: "3x3" by default, QUENVALINE_MOVIE_PACE="10x3" in MoviePace.
/// The median of three runs: one run a busy machine stalls doesn't fail the pace.
std::pair<int, int> Pace() {
  const char* pace = std::getenv("QUENVALINE_MOVIE_PACE");
  int seconds = 3, runs = 3;
  if (pace) std::sscanf(pace, "%dx%d", &seconds, &runs);
  return {seconds, runs};
}

std::string PacedMovie(int seconds) {
  std::string path = FixtureDir().File("paced" + std::to_string(seconds) + ".mkv");
  std::string length = std::to_string(seconds);
  testsupport::CommandResult result = testsupport::RunCommand(
      "test -e " + path + " || ffmpeg -v error -f lavfi -i testsrc=duration=" + length +
      ":size=160x120:rate=25 -f lavfi -i sine=frequency=440:duration=" + length +
      " -c:v mpeg4 -c:a libvorbis " + path + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return path;
}

struct TPlayed {
  double seconds = 0;
  std::vector<double> clockMinusPicture;  // at each shown picture
};

TPlayed Play(const std::string& path) {
  TMovie movie;
  OpenMovie(movie, path);
  TPlayed played;
  double firstClock = 0;  // the movie's time at its first picture
  movie.frameHookB = [&] {
    double clock = movie.GetPosition();
    if (std::isnan(clock)) return;
    if (played.clockMinusPicture.empty()) firstClock = clock;
    played.clockMinusPicture.push_back(clock - movie.GetShownPicture().pts);
  };
  // The wall time runs from the first picture, since opening the file comes before; the movie
  // had played for firstClock then (a slow machine decodes the first picture late).
  auto start = std::chrono::steady_clock::now();
  bool started = false;
  while (movie.Update() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
    if (!started && !played.clockMinusPicture.empty()) {
      started = true;
      start = std::chrono::steady_clock::now();
    }
  }
  played.seconds = firstClock + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return played;
}

// Every check here is of the wall clock: run by MoviePace of scripts/test --long (10 s three
// times), or with QUENVALINE_TIMED_CHECKS (3 s three times).
TEST(MovieTiming, AMovieLastsItsLengthAndItsPicturesFollowItsSound) {
  if (!testsupport::TimedChecks() && !std::getenv("QUENVALINE_MOVIE_PACE"))
    GTEST_SKIP() << "the pace of a movie is a time: MoviePace of scripts/test --long checks it";
  auto [seconds, runs] = Pace();
  std::string path = PacedMovie(seconds);
  std::vector<double> lengths;
  for (int run = 0; run < runs; ++run) {
    TPlayed played = Play(path);
    lengths.push_back(played.seconds);
    ASSERT_GT(played.clockMinusPicture.size(), static_cast<size_t>(seconds * 25 / 2));
    // Once the sound runs, each picture comes within a picture's time of it.
    // A loaded machine may wake the player late now and then.
    size_t late = 0;
    double worst = 0;
    for (size_t i = 5; i < played.clockMinusPicture.size(); ++i) {
      double off = std::fabs(played.clockMinusPicture[i]);
      if (off > kFrame) ++late;
      worst = std::max(worst, off);
    }
    EXPECT_LE(late, played.clockMinusPicture.size() / 10) << "pictures off the audio clock, run " << run;
    EXPECT_LT(worst, 4 * kFrame) << "run " << run;
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_NEAR(lengths[lengths.size() / 2], seconds, 0.2);
}

TEST(MovieTiming, ASeekShowsNothingOfBeforeIt) {
  std::string path = PacedMovie(3);
  TMovie movie;
  OpenMovie(movie, path);
  std::vector<double> shown;
  movie.frameHookB = [&] { shown.push_back(movie.GetShownPicture().pts); };
  ASSERT_TRUE(movietest::PlayUntil(movie, [&] { return !shown.empty() && shown.back() >= 0.3; }));
  // Two seconds are left after the seek, so that a slow machine still sees the movie play on.
  movie.Seek(1.0f);
  const size_t beforeSeek = shown.size();
  ASSERT_TRUE(movietest::PlayUntil(movie, [&] { return shown.back() >= 0.9; }, std::chrono::seconds(10)));
  size_t arrived = beforeSeek;
  while (arrived < shown.size() && shown[arrived] < 0.9) ++arrived;
  for (int i = 0; i < 10 && movie.Update(); ++i) {
  }
  for (size_t i = arrived; i < shown.size(); ++i) EXPECT_GE(shown[i], 0.9) << "a picture of before the seek";
  // The sound follows: its clock comes past the seek too (a slow machine refills it late).
  EXPECT_TRUE(movietest::PlayUntil(
      movie, [&] { return std::isnan(movie.GetPosition()) || movie.GetPosition() >= 0.8; }, std::chrono::seconds(5)))
      << movie.GetPosition();
}

}  // namespace
