// Choosing a movie's streams by language and demultiplexing them whole, against ffprobe.
#include <gtest/gtest.h>

#include <algorithm>

#include "sound/movie/movie.h"
#include "sound/movie/moviecomponents.h"
#include "sound/movie/movielanguage.h"
#include "tests/sound/movie/movie_fixture.h"

namespace {

using movietest::Fixture;
using movietest::OpenMovie;
using movietest::ProbedIndex;
using movietest::ProbeStreams;
using movietest::TProbedStream;
using movietest::PlayUntil;
using movietest::WaitFor;

// Opens fixture movies and compares the streams TMovie picks, and the number of packets it queues
// for each, with what ffprobe reports for the same file. The remaining tests call the helpers for
// language matching, the language table and the decoder thread count directly, with no movie open.
// These constants are the kinds passed to GetStreamIndex and GetQueuedPackets, and they also index
// the table of expected streams.
constexpr int kVideo = 0, kAudio = 1, kSubtitle = 2;

/// The audio stream FFmpeg rates best: the fixture marks one default.
int BestAudio(const std::vector<TProbedStream>& streams) {
  for (const TProbedStream& stream : streams)
    if (stream.type == "audio" && stream.isDefault) return stream.index;
  // The language test asserts that the result is not negative, so a fixture without a default
  // audio stream fails there.
  return -1;
}

long PacketsOf(const std::vector<TProbedStream>& streams, int index) {
  for (const TProbedStream& stream : streams)
    if (stream.index == index) return stream.packets;
  return 0;
}

TEST(MovieStreams, LanguagesChooseTheStreamsFfprobeTags) {
  std::string path = Fixture("multi.mkv");
  std::vector<TProbedStream> streams = ProbeStreams(path);
  int german = ProbedIndex(streams, "audio", "ger");
  int english = ProbedIndex(streams, "audio", "eng");
  int best = BestAudio(streams);
  // The default track must be neither the German nor the English one, or falling back to it could
  // not be told from a language match.
  ASSERT_TRUE(german >= 0 && english >= 0 && best >= 0 && best != german && best != english);
  struct Case {
    const wchar_t* audio;
    const wchar_t* subtitles;
    int audioIndex;
    int subtitleIndex;
  };
  // Audio and subtitles differ when nothing matches: "xx" or an empty audio language falls back to
  // the default track, while "fr" or an empty subtitle language gives -1, no subtitles. Two-letter
  // codes, both three-letter codes for German and English names must all lead to the tagged
  // stream.
  const Case cases[] = {
      {L"en", L"", english, -1},
      {L"eng", L"eng", english, ProbedIndex(streams, "subtitle", "eng")},
      {L"German", L"", german, -1},
      {L"de", L"English", german, ProbedIndex(streams, "subtitle", "eng")},
      {L"deu", L"fr", german, -1},
      {L"xx", L"", best, -1},
      {L"", L"", best, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUTF8(TString(c.audio)) + " / " + ToUTF8(TString(c.subtitles)));
    TMovie movie;
    OpenMovie(movie, path, c.audio, c.subtitles);
    // WaitFor merely polls and does not update the movie, so the streams have to be chosen without
    // the owner calling Update.
    ASSERT_TRUE(WaitFor([&] { return movie.HasChosenStreams(); }));
    EXPECT_EQ(movie.GetStreamIndex(kVideo), ProbedIndex(streams, "video"));
    EXPECT_EQ(movie.GetStreamIndex(kAudio), c.audioIndex);
    EXPECT_EQ(movie.GetStreamIndex(kSubtitle), c.subtitleIndex);
    movie.Close();
  }
}

TEST(MovieStreams, EveryPacketOfTheChosenStreamsReachesItsQueue) {
  struct Case {
    const char* fixture;
    bool video, audio, subtitles;
  };
  const Case cases[] = {
      {"multi.mkv", true, true, true},
      {"audio.ogg", false, true, false},
      {"video.mp4", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string path = Fixture(c.fixture);
    std::vector<TProbedStream> streams = ProbeStreams(path);
    TMovie movie;
    OpenMovie(movie, path, L"", L"eng");
    ASSERT_TRUE(PlayUntil(movie, [&] { return movie.HasEnded(); }));
    // Listed in the order of the kind constants, because the loop below uses the kind as the
    // index.
    const bool present[] = {c.video, c.audio, c.subtitles};
    for (int kind : {kVideo, kAudio, kSubtitle}) {
      int index = movie.GetStreamIndex(kind);
      EXPECT_EQ(index >= 0, present[kind]) << "kind " << kind;
      // A kind without a stream has index -1 and must have queued nothing. For the others a single
      // lost or repeated packet breaks the equality.
      EXPECT_EQ(movie.GetQueuedPackets(kind), index >= 0 ? PacketsOf(streams, index) : 0) << "kind " << kind;
    }
    // A movie that played out ends at its next refresh.
    EXPECT_FALSE(movie.Update());
    // That last update drops the state, which is why the indices and counts are read before it.
    EXPECT_FALSE(movie.HasState());
  }
}

TEST(MovieStreams, LanguageCodesAndNamesMatchAsOneLanguage) {
  struct Case {
    const char* wanted;
    const char* tag;
    bool matches;
  };
  // Codes match in both directions, "de" with "ger" and "ger" with "de". Names are case-sensitive,
  // so "German" matches where "german" does not. An empty wish matches nothing, and a null tag,
  // from an untagged stream, is accepted and matches nothing.
  const Case cases[] = {
      {"de", "ger", true},      {"deu", "ger", true},  {"German", "ger", true}, {"ger", "de", true},
      {"en", "eng", true},      {"English", "en", true}, {"fr", "ger", false},  {"german", "ger", false},
      {"Klingon", "Klingon", true}, {"", "ger", false},  {"en", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MovieLanguageMatches(c.wanted, c.tag), c.matches) << c.wanted << " / " << (c.tag ? c.tag : "null");
}

TEST(MovieStreams, LanguageTableHoldsEveryIsoCodesEntry) {
  // Each entry of iso-codes' list has one "alpha_3" key.
  testsupport::CommandResult count =
      testsupport::RunCommand("grep -c '\"alpha_3\"' /usr/share/iso-codes/json/iso_639-2.json");
  // grep fails when the file is absent or has no match, so the test stops here before std::stoi
  // could throw on output that is no number.
  ASSERT_EQ(count.exitCode, 0);
  EXPECT_EQ(MovieLanguageCount(), std::stoi(count.output));
}

TEST(MovieStreams, DecodeThreadsGrowWithThePixelsAMovieShows) {
  struct Case {
    int width, height;
    double framesPerSecond;
    long cores;
    int threads;
  };
  // The load is width times height times rate. 1920x1080 at 30 is about 62 million pixels a second
  // and takes 2 threads; 3840x2160 at 60 is eight times that and takes 9, or 4 on four cores. A
  // movie of no size still gets one thread.
  const Case cases[] = {
      {160, 90, 10, 16, 1},      // a sign on an object
      {1280, 720, 25, 16, 1},    // the intro
      {1920, 1080, 0, 16, 2},    // no rate given: taken as 30
      {3840, 2160, 60, 16, 9},
      {3840, 2160, 60, 4, 4},    // never more than the cores
      {0, 0, 25, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.cores));
    EXPECT_EQ(MovieDecodeThreads(c.width, c.height, c.framesPerSecond, c.cores), c.threads);
  }
}

}  // namespace
