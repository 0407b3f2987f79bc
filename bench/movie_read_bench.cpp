// The movie read thread alone on a 60 s 720p H.264 file (packets demultiplexed into the
// queues, the stand-in decoders only taking them), beside ffmpeg copying the same packets to
// its null muxer.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/log.h"
#include "sound/movie/movie.h"

namespace {

// Encodes the clip on first use and keeps it in the temporary directory for later runs. An
// existing file is taken as it is, so a change to the command takes effect only once the old file
// is deleted or the name changes. dir is declared before path, whose initialiser reads it.
struct MovieFile {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-movie";
  std::string path = (dir / "movie720p.mp4").string();
  MovieFile() {
    std::filesystem::create_directories(dir);
    if (std::filesystem::exists(path)) return;
    const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=25:duration=60 "
                             "-f lavfi -i sine=duration=60 -c:v libx264 -preset ultrafast -c:a aac '" + path + "'";
    if (std::system(make.c_str()) != 0) std::abort();
  }
};

// Both benchmarks call this before their timed loops, so the encoding is not measured.
const MovieFile& GetMovieFile() {
  static const MovieFile file;
  return file;
}

void BM_MovieReadThread(benchmark::State& state) {
  gLogLevel = -1;
  av_log_set_level(AV_LOG_QUIET);
  const std::string path = GetMovieFile().path;
  int64_t packets = 0;
  for (auto _ : state) {
    // A new movie per iteration, so each one opens the file and reads it from the start.
    TMovie movie;
    TSize window(1280, 720);
    movie.Init(false);
    movie.Open(FromUTF8(path), nullptr, nullptr, nullptr, L"", L"", false, &window, 0, nullptr, 0);
    while (!movie.HasEnded() && movie.HasState()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Counted after the wait has ended and before the movie is closed.
    packets += movie.GetQueuedPackets(0) + movie.GetQueuedPackets(1);
    movie.Close();
  }
  // The sum over all iterations, from which the library reports packets per second.
  state.SetItemsProcessed(packets);
}

void BM_FfmpegCopyToNull(benchmark::State& state) {
  // Stream copy passes packets on without decoding them, which matches what the read thread does.
  const std::string command = "ffmpeg -v error -i '" + GetMovieFile().path + "' -c copy -f null -";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  }
}

BENCHMARK(BM_MovieReadThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegCopyToNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
