// The leaf chain of the bus engine (resampling by pitch, both shelves, the four EQ bands) over a
// 60 s stereo file, beside sox running the nearest chain on the same file: speed with its
// quick resampler, treble and bass for the shelves, bass, two equalizers and treble for the EQ.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/busfactory.h"

namespace {

struct File {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-sound-engine";
  std::string wave = (dir / "music.wav").string();
  File() {
    std::filesystem::create_directories(dir);
    const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + wave + "' synth 60 sine 440 pinknoise vol 0.4";
    if (std::system(command.c_str()) != 0) std::abort();
  }
};

const File& GetFile() {
  static const File file;
  return file;
}

/// User and system time of this process or of its finished children: the machine is shared, so
/// processor time compares the two chains where wall time would not.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void ReportCpuPerFrame(benchmark::State& state, double seconds, int64_t frames) {
  state.counters["cpu ns/frame"] = frames > 0 ? seconds * 1e9 / static_cast<double>(frames) : 0;
}

void BM_LeafChain(benchmark::State& state) {
  const std::string description =
      "[{'type':'sound','src':'" + GetFile().wave + "','volume':0,'pitch':1,'lpf':30,'hpf':20}]";
  std::vector<float> block(2048);
  int64_t frames = 0;
  const double start = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    auto bus = soundengine::CreateBusFromDescription(description, TQelObjList(), nullptr);
    bus->eq.lowGain = 1.5f;
    bus->eq.mid1Gain = 0.7f;
    bus->eq.mid1Width = 1;
    bus->eq.mid2Gain = 1.3f;
    bus->eq.mid2Width = 2;
    bus->eq.highGain = 0.8f;
    for (int got = 2048; got == 2048;) {
      got = bus->Render(block.data(), 2048);
      frames += got / 2;
    }
    benchmark::DoNotOptimize(block.data());
  }
  ReportCpuPerFrame(state, CpuSeconds(RUSAGE_SELF) - start, frames);
  soundengine::AudioFileCache::Get().Clear();
}

void BM_SoxChain(benchmark::State& state) {
  const std::string command = "sox -D '" + GetFile().wave +
                              "' -t raw -e floating-point -b 32 /dev/null speed 1.0594631 rate -q 44100 "
                              "treble -6.7 500 0.75s bass -5.4 500 0.75s bass 3.5 200 0.75s "
                              "equalizer 500 1o -3.1 equalizer 3000 2o 2.3 treble -1.9 6000 0.75s";
  int64_t frames = 0;
  const double start = CpuSeconds(RUSAGE_CHILDREN);
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
    frames += static_cast<int64_t>(60 * 44100 / 1.0594631);
  }
  ReportCpuPerFrame(state, CpuSeconds(RUSAGE_CHILDREN) - start, frames);
}

BENCHMARK(BM_LeafChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoxChain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
