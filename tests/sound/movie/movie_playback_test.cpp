// Playing movies through TMovie::Update: the pictures handed to the renderer against ffmpeg's
// framemd5, the pace of a movie against the wall clock, and the ends of broken movies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <map>
#include <sstream>

#include "base/digest.h"
#include "sound/movie/movie.h"
#include "tests/sound/movie/movie_fixture.h"

namespace {

using movietest::FixtureDir;
using movietest::OpenMovie;

/// A movie made by the ffmpeg command line with "{out}" for the file.
std::string MakeMovie(const std::string& name, const std::string& command) {
  std::string path = FixtureDir().File(name);
  std::string line = command;
  line.replace(line.find("{out}"), 5, testsupport::ShellQuote(path));
  testsupport::CommandResult result = testsupport::RunCommand("ffmpeg -v error -y " + line + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << line << "\n" << result.output;
  return path;
}

/// The md5 column of ffmpeg's framemd5 of the first video stream, in order.
std::vector<std::string> FrameMd5(const std::string& path, const std::string& conversion) {
  testsupport::CommandResult result = testsupport::RunCommand("ffmpeg -v error -i " + testsupport::ShellQuote(path) +
                                                              " -map 0:v:0 " + conversion + " -f framemd5 -");
  EXPECT_EQ(result.exitCode, 0);
  std::vector<std::string> sums;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    sums.push_back(line.substr(line.rfind(',') + 2));
  }
  return sums;
}

std::string Md5Of(const TMoviePicture& picture) {
  char* hex = MD5OfData(picture.bytes, static_cast<uint32_t>(picture.size));
  std::string sum(hex);
  free(hex);
  return sum;
}

/// Plays the movie to its end; the md5 of each picture shown, once each.
std::vector<std::string> ShownPictureMd5s(TMovie& movie, bool* yuv) {
  std::vector<std::string> shown;
  movie.frameHookB = [&] {
    TMoviePicture picture = movie.GetShownPicture();
    *yuv = picture.yuv;
    std::string sum = Md5Of(picture);
    if (shown.empty() || shown.back() != sum) shown.push_back(sum);
  };
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (movie.Update() && std::chrono::steady_clock::now() < end) {
  }
  return shown;
}

TEST(MoviePlayback, PicturesReachTheRendererAsFfmpegDecodesThem) {
  struct Case {
    const char* name;
    const char* command;
    const char* conversion;
    bool yuv;
  };
  const Case cases[] = {
      {"yuv.mp4", "-f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v mpeg4 -q:v 2 {out}", "-pix_fmt yuv420p",
       true},
      {"yuv422.mkv", "-f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v ffv1 -pix_fmt yuv422p {out}",
       "-pix_fmt rgb24 -sws_flags fast_bilinear", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = MakeMovie(c.name, c.command);
    std::vector<std::string> expected = FrameMd5(path, c.conversion);
    ASSERT_EQ(expected.size(), 10u);
    TMovie movie;
    OpenMovie(movie, path);
    bool yuv = !c.yuv;
    std::vector<std::string> shown = ShownPictureMd5s(movie, &yuv);
    EXPECT_EQ(yuv, c.yuv);
    // A late picture may be dropped on a loaded machine; every one shown is ffmpeg's, in order.
    EXPECT_GE(shown.size(), expected.size() / 2);
    size_t at = 0;
    for (const std::string& sum : shown) {
      auto found = std::find(expected.begin() + static_cast<std::ptrdiff_t>(at), expected.end(), sum);
      ASSERT_NE(found, expected.end()) << "picture " << sum << " is none of ffmpeg's frames, or out of order";
      at = static_cast<size_t>(found - expected.begin()) + 1;
    }
    EXPECT_EQ(shown.back(), expected.back()) << "the last picture is shown";
  }
}

struct TPlayed {
  bool ended = false;  // by itself, before the minute that only a movie playing for ever reaches
  double seconds = 0;  // the wall time it took through TMovie::Update
};

TPlayed Play(const std::string& path) {
  TMovie movie;
  OpenMovie(movie, path);
  TPlayed played;
  auto start = std::chrono::steady_clock::now();
  while (!played.ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    played.ended = !movie.Update();
  played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return played;
}

TEST(MoviePlayback, BrokenMoviesPlayOrEndWithinTheirLength) {
  std::string first = MakeMovie("small.mp4", "-f lavfi -i testsrc=duration=1:size=64x48:rate=25 -c:v mpeg4 {out}");
  std::string second = MakeMovie("large.mp4", "-f lavfi -i testsrc=duration=1:size=96x64:rate=25 -c:v mpeg4 {out}");
  testsupport::WriteFileBytes(FixtureDir().File("list.txt"),
                              "file '" + first + "'\nfile '" + second + "'\n");
  struct Case {
    const char* name;
    std::string path;
    double length;
  };
  const Case cases[] = {
      {"sizes.mp4", MakeMovie("sizes.mp4", "-f concat -safe 0 -i " + FixtureDir().File("list.txt") + " -c copy {out}"),
       2},
      {"sound.ogg", MakeMovie("sound.ogg", "-f lavfi -i sine=frequency=440:duration=2 -c:a libvorbis {out}"), 2},
      {"pcm.mov",
       MakeMovie("pcm.mov",
                 "-f lavfi -i testsrc=duration=2:size=64x48:rate=25 -f lavfi -i sine=duration=2:sample_rate=44100 "
                 "-c:v mpeg4 -c:a pcm_s16le {out}"),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlayed played = Play(c.path);
    EXPECT_TRUE(played.ended);
    // The movie keeps to its clock, which a busy machine can only fall behind.
    EXPECT_GT(played.seconds, c.length * 0.5) << "the movie plays, it does not end at once";
    // How far behind is a time: MovieTimedChecks of scripts/test --long checks it.
    if (testsupport::TimedChecks()) { EXPECT_LT(played.seconds, c.length + testsupport::TimeScale()); }
  }
  // Broken in the middle: a stretch of the file overwritten with noise.
  std::string corrupt = MakeMovie("corrupt.mp4", "-f lavfi -i testsrc=duration=2:size=64x48:rate=25 -c:v mpeg4 {out}");
  std::string bytes = testsupport::ReadFileBytes(corrupt);
  for (size_t i = bytes.size() / 3; i < bytes.size() / 2; ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
  testsupport::WriteFileBytes(corrupt, bytes);
  const TPlayed played = Play(corrupt);
  EXPECT_TRUE(played.ended);
  if (testsupport::TimedChecks()) { EXPECT_LT(played.seconds, 2.0 + testsupport::TimeScale()); }
}

}  // namespace
