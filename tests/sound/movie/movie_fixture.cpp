// Movie fixtures: each made once by ffmpeg from lavfi sources.
#include "tests/sound/movie/movie_fixture.h"

#include <dirent.h>

#include <memory>
#include <mutex>
#include <sstream>

namespace movietest {

namespace {

// Two SRT cues, both ending before the 2 s of the movie they are put into.
const char* const kSubtitles = "1\n00:00:00,200 --> 00:00:01,000\nHello\n\n2\n00:00:01,100 --> 00:00:01,800\nWorld\n";

// "{dir}" stands for the fixture folder, "{out}" for the fixture's path.
const std::map<std::string, std::string>& FixtureCommands() {
  // Built once and looked up by the fixture's file name. The values are shell command lines, so
  // pipes, redirections and $(...) work in them.
  static const std::map<std::string, std::string> commands = {
      // Video, three audio streams ("ger", "eng", and an untagged default one) and subtitles
      // tagged "eng".
      {"multi.mkv",
       "ffmpeg -v error -f lavfi -i testsrc=duration=2:size=160x120:rate=25 "
       "-f lavfi -i sine=frequency=300:duration=2:sample_rate=8000 "
       "-f lavfi -i sine=frequency=500:duration=2:sample_rate=11025 "
       "-f lavfi -i sine=frequency=700:duration=2:sample_rate=22050 -i {dir}/subtitles.srt "
       "-map 0 -map 1 -map 2 -map 3 -map 4 -c:v mpeg4 -c:a pcm_s16le -c:s srt "
       "-metadata:s:a:0 language=ger -metadata:s:a:1 language=eng -metadata:s:s:0 language=eng "
       "-disposition:a:0 0 -disposition:a:1 0 -disposition:a:2 default {out}"},
      {"audio.ogg", "ffmpeg -v error -f lavfi -i sine=frequency=440:duration=2 -c:a libvorbis {out}"},
      {"video.mp4", "ffmpeg -v error -f lavfi -i testsrc=duration=2:size=160x120:rate=25 -c:v mpeg4 {out}"},
      {"empty.mp4", ": > {out}"},
      {"text.mp4", "printf 'This is no movie, only a few words of text.\\n' > {out}"},
      // The index of an MP4 comes last: half the file has none.
      {"truncated.mp4", "head -c $(( $(stat -c %s {dir}/video.mp4) / 2 )) {dir}/video.mp4 > {out}"},
      // A Matroska codec name no decoder knows.
      {"nodecoder.mkv",
       "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v mpeg4 -f matroska - | "
       "python3 -c \"import sys; sys.stdout.buffer.write(sys.stdin.buffer.read()"
       ".replace(b'V_MPEG4/ISO/ASP', b'V_QUENV/XYZ/ZZZ'))\" > {out}"},
      // A picture stream whose packets are all dropped, beside a sound stream.
      {"nopictures.mkv",
       "ffmpeg -v error -f lavfi -i testsrc=duration=0.5:size=16x16:rate=10 "
       "-f lavfi -i sine=duration=0.5:sample_rate=8000 -c:v mpeg4 -c:a pcm_u8 -ac 1 -bsf:v noise=drop=1 {out}"},
  };
  return commands;
}

// Replaces each occurrence and goes on behind the inserted text, so a replacement that contains
// the searched text is not expanded again. In "a{dir}b{dir}" with "/t" for "{dir}", the first
// match is at 1, the search resumes at 3 and finds the second at 4, giving "a/tb/t". The searched
// text must not be empty, or the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size()) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

const testsupport::TempDir& FixtureDir() {
  // The initialisation of a local static runs once, even with several threads calling. The
  // subtitles are written inside it, so the file exists before a command can refer to the folder.
  static const auto dir = [] {
    auto made = std::make_unique<testsupport::TempDir>();
    testsupport::WriteFileBytes(made->File("subtitles.srt"), kSubtitles);
    return made;
  }();
  return *dir;
}

// Makes the fixture at its first use and afterwards returns the remembered path. An unknown name
// throws from at(). A failed command is reported as a test failure, and the path is returned all
// the same.
std::string Fixture(const std::string& name) {
  // Recursive because the truncated fixture calls this function again while holding the lock. It
  // is held while the command runs, so two threads can't write the same file at once.
  static std::recursive_mutex mutex;
  static std::map<std::string, std::string> made;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (auto found = made.find(name); found != made.end()) return found->second;
  // The command for the truncated file reads video.mp4 from the fixture folder, so that one has to
  // be made first.
  if (name == "truncated.mp4") made.emplace("video.mp4", Fixture("video.mp4"));
  std::string path = FixtureDir().File(name);
  std::string command = FixtureCommands().at(name);
  command = Replace(Replace(command, "{out}", testsupport::ShellQuote(path)), "{dir}", FixtureDir().Path().string());
  // For commands without a redirection of their own, this brings the error messages into the
  // output, which the failure text below prints.
  testsupport::CommandResult result = testsupport::RunCommand(command + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
  made.emplace(name, path);
  return path;
}

// Lets ffprobe read the file through and count its packets, which gives the tests figures that
// don't come from the player. It prints one line for each stream with fields like
// "index=1|codec_type=audio|tag:language=ger", which are split at '|' and then at '='.
std::vector<TProbedStream> ProbeStreams(const std::string& path) {
  testsupport::CommandResult result = testsupport::RunCommand(
      "ffprobe -v error -count_packets -show_entries stream=index,codec_type,nb_read_packets:"
      "stream_tags=language:stream_disposition=default -of compact=p=0:nk=0 " + testsupport::ShellQuote(path));
  EXPECT_EQ(result.exitCode, 0) << path;
  std::vector<TProbedStream> streams;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // Streams without a language tag have no such field, so whatever the struct starts with stays
    // in place.
    TProbedStream stream;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '|');) {
      size_t equals = field.find('=');
      // Without an '=' in the field, npos + 1 wraps to 0 and both key and value become the whole
      // field.
      std::string key = field.substr(0, equals), value = field.substr(equals + 1);
      if (key == "index") stream.index = std::stoi(value);
      else if (key == "codec_type") stream.type = value;
      else if (key == "disposition:default") stream.isDefault = value == "1";
      else if (key == "nb_read_packets") stream.packets = std::stol(value);
      else if (key == "tag:language") stream.language = value;
    }
    streams.push_back(stream);
  }
  return streams;
}

// Returns the index within the whole file, not among streams of the same type; the first match
// wins, and an empty language matches any. In multi.mkv the video is 0 and the "ger" audio 1, so
// audio with "eng" gives 2. No match gives -1.
int ProbedIndex(const std::vector<TProbedStream>& streams, const std::string& type, const std::string& language) {
  for (const TProbedStream& stream : streams)
    if (stream.type == type && (language.empty() || stream.language == language)) return stream.index;
  return -1;
}

void OpenMovie(TMovie& movie, const std::string& path, const TString& audioLanguage, const TString& subtitleLanguage,
               bool encrypted) {
  TSize window(640, 480);
  // Init() has to come first: a movie opened without it has no state and plays nothing.
  ASSERT_TRUE(movie.Init(false));
  // Open() takes the subtitle language before the audio language, the reverse of this helper's
  // parameters.
  ASSERT_TRUE(movie.Open(FromUTF8(path), nullptr, nullptr, nullptr, subtitleLanguage, audioLanguage, encrypted,
                         &window, 0, nullptr, 0));
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// limit of 0. It is called about once a millisecond and may therefore do work itself, such as
// updating a movie.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Like WaitFor(), but refreshes the movie in each round, for conditions that only come true while
// it is being played. It sleeps only when Update() returns false, which keeps the loop from
// spinning on an ended movie.
bool PlayUntil(TMovie& movie, const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!movie.Update()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Linux lists each thread of the process as an entry in this folder, so the calling thread counts
// too; "." and ".." are skipped. The result is 0 if the folder can't be opened. It is a snapshot,
// so a thread just ending may still be included.
int CountThreads() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

}  // namespace movietest
