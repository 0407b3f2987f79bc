// Decoding and presenting a 30 s 1280x720 H.264 movie through TMovie::Update on the OpenGL ES
// back end (planes uploaded and converted on the GPU, no vsync), beside ffmpeg decoding the
// same file to its null muxer. The counter "cpu_s" is the CPU time of each side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/log.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "sound/movie/movie.h"
#include "tests/graphics/gles/glcontext.h"

namespace {

struct MovieFile {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-movie";
  std::string path = (dir / "movie720p30.mp4").string();
  MovieFile() {
    std::filesystem::create_directories(dir);
    if (std::filesystem::exists(path)) return;
    const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=25:duration=30 "
                             "-f lavfi -i sine=duration=30 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac '" +
                             path + "'";
    if (std::system(make.c_str()) != 0) std::abort();
  }
};

const MovieFile& GetMovieFile() {
  static const MovieFile file;
  return file;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/// Plays the movie once through TMovie::Update; the process CPU seconds it took.
double PlayOnce(const std::string& path, int64_t& frames) {
  double start = CpuSeconds(RUSAGE_SELF);
  TMovie movie;
  TSize window(1280, 720);
  movie.Init(false);
  movie.Open(FromUTF8(path), nullptr, nullptr, nullptr, L"", L"", false, &window, 0, nullptr, 0);
  movie.frameHookA = [&] { ++frames; };
  while (movie.Update()) {
  }
  return CpuSeconds(RUSAGE_SELF) - start;
}

void Quiet() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  gLogLevel = -1;
  av_log_set_level(AV_LOG_QUIET);
}

/// On Mesa's software rasteriser the GPU's work is CPU time too: most of this one's.
void BM_MoviePlayYuv(benchmark::State& state) {
  Quiet();
  const std::string path = GetMovieFile().path;
  TGLTestContext context(1280, 720);
  if (!context.Error().empty()) {
    state.SkipWithError(context.Error().c_str());
    return;
  }
  gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
  TSize render(1280, 720);
  TRect viewport;
  auto renderer = std::make_unique<TRenderer>(false, false, false, false, render);
  gRenderer = renderer.get();
  if (!renderer->Init({1280, 720}, render, viewport)) {
    state.SkipWithError("no renderer");
    return;
  }
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) cpu += PlayOnce(path, frames);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  gRenderer = nullptr;
  renderer.reset();
  gGraphicsSubSystem = nullptr;
}

/// The same without a renderer: decoding, the planes copied for the GPU, timing and sound.
void BM_MovieDecodeYuv(benchmark::State& state) {
  Quiet();
  const std::string path = GetMovieFile().path;
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) cpu += PlayOnce(path, frames);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_FfmpegDecodeToNull(benchmark::State& state) {
  const std::string command = "ffmpeg -v error -benchmark -i '" + GetMovieFile().path + "' -f null - > /dev/null";
  double cpu = 0;
  for (auto _ : state) {
    double start = CpuSeconds(RUSAGE_CHILDREN);
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    cpu += CpuSeconds(RUSAGE_CHILDREN) - start;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_MoviePlayYuv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MovieDecodeYuv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FfmpegDecodeToNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
