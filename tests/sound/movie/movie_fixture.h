// Movie fixtures made by Debian's ffmpeg, ffprobe's view of them, and driving a TMovie.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sound/movie/movie.h"
#include "tests/support/support.h"

namespace movietest {

/// The folder of this binary's fixtures, made once and removed at exit.
const testsupport::TempDir& FixtureDir();
/// The path of a named fixture (see movie_fixture.cpp), made at first use.
std::string Fixture(const std::string& name);

struct TProbedStream {
  int index = -1;
  std::string type;      // "video", "audio", "subtitle"
  std::string language;  // empty when untagged
  bool isDefault = false;
  long packets = 0;
};
/// ffprobe -show_streams and -count_packets of the file.
std::vector<TProbedStream> ProbeStreams(const std::string& path);
/// The index of the first stream of the type with the language ("" any), -1 when none.
int ProbedIndex(const std::vector<TProbedStream>& streams, const std::string& type, const std::string& language = "");

/// Opens a movie as the player's owners do, with the languages given.
void OpenMovie(TMovie& movie, const std::string& path, const TString& audioLanguage = L"",
               const TString& subtitleLanguage = L"", bool encrypted = false);
/// Polls until the condition holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));
/// Updates the movie as a full-screen owner does until the condition holds (also once the
/// movie has ended and closed) or the time is up; true when it held.
bool PlayUntil(TMovie& movie, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
/// The threads of this process.
int CountThreads();

}  // namespace movietest
