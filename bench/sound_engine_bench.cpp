// The leaf chain of the bus engine (resampling by pitch, both shelves, the four EQ bands) over a
// 60 s stereo file, beside sox running the nearest chain on the same file: speed with its
// quick resampler, treble and bass for the shelves, bass, two equalizers and treble for the EQ.
// A mix bus of 16 sound-file children, one block at a time, beside the same 16 leaves rendered
// alone and summed by a plain loop; and the allocations made while the mix bus plays, counted
// by this binary's operator new (none are allowed on the audio thread). A sync bus of 8 tracks
// whose tempo grid has a transition in every bar, each looked at in every block, beside its 8
// leaves rendered alone and summed, with its allocations counted after the tracks started.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/busfactory.h"

namespace {

std::atomic<int64_t> gAllocations{0};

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

constexpr int kChildren = 16;
constexpr int kBlockFloats = 2048;
constexpr int kBlocks = 400;  // about 9 s of the 60 s file

std::unique_ptr<soundengine::AudioBus> Leaf(int i) {
  // Each child at its own level and pitch, so none of them takes the resampler's short cut.
  const std::string description = "[{'type':'sound','src':'" + GetFile().wave + "','volume':" + std::to_string(-i) +
                                  ",'pitch':" + std::to_string(0.1 * (i + 1)) + "}]";
  return soundengine::CreateBusFromDescription(description, TQelObjList(), nullptr);
}

/// Plays blocks of the tree that make builds, after its first block (which opens files and
/// starts copies), with the allocations they make counted.
template <class Make>
void PlayCounted(benchmark::State& state, Make make, int blocks, const char* allocated) {
  std::vector<float> block(kBlockFloats);
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<soundengine::AudioBus> bus = make();
    std::fill(block.begin(), block.end(), 0.0f);
    bus->Render(block.data(), kBlockFloats);
    const int64_t before = gAllocations.load();
    state.ResumeTiming();
    for (int b = 1; b < blocks; ++b) {
      std::fill(block.begin(), block.end(), 0.0f);
      bus->Render(block.data(), kBlockFloats);
      benchmark::DoNotOptimize(block.data());
    }
    state.PauseTiming();
    allocations += gAllocations.load() - before;
    bus.reset();
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError(allocated);
  soundengine::AudioFileCache::Get().Clear();
}

/// The first count leaves rendered alone and summed by a plain loop, as many blocks.
void SumLeaves(benchmark::State& state, int count, int blocks) {
  std::vector<float> block(kBlockFloats), leafBlock(kBlockFloats);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<soundengine::AudioBus>> leaves;
    for (int i = 0; i < count; ++i) leaves.push_back(Leaf(i));
    for (auto& leaf : leaves) leaf->Render(leafBlock.data(), kBlockFloats);
    state.ResumeTiming();
    for (int b = 1; b < blocks; ++b) {
      std::fill(block.begin(), block.end(), 0.0f);
      for (auto& leaf : leaves) {
        const int n = leaf->Render(leafBlock.data(), kBlockFloats);
        const float gain = leaf->gain;
        for (int k = 0; k < n; ++k) block[k] += leafBlock[k] * gain;
      }
      benchmark::DoNotOptimize(block.data());
    }
  }
  soundengine::AudioFileCache::Get().Clear();
}

void BM_MixBusOfSixteen(benchmark::State& state) {
  PlayCounted(
      state,
      [] {
        auto mix = soundengine::CreateBusFromDescription("[{'type':'mix','volume':0,'blendtracks':[],'auto':[]}]",
                                                         TQelObjList(), nullptr);
        for (int i = 0; i < kChildren; ++i) mix->AddChild(Leaf(i));
        return mix;
      },
      kBlocks + 1, "the mix bus allocated while it played");
}

void BM_SixteenLeavesSummed(benchmark::State& state) { SumLeaves(state, kChildren, kBlocks + 1); }

constexpr int kTracks = 8;
constexpr int kMinuteBlocks = 60 * 44100 / (kBlockFloats / 2);

/// 8 tracks over the minute of the file, a transition in each 2 s bar (its window from the
/// bar's second beat to its end) whose target is the next bar's start: the beat search runs in
/// most blocks and finds the music already going there.
std::string SyncDescription() {
  std::string tracks, markers = "{'typ':3,'p':0,'tem':120,'bar':4,'beat':4}";
  for (int i = 0; i < kTracks; ++i)
    tracks += std::string(i ? "," : "") + "{'p':0,'l':60,'i':" + std::to_string(i) + "}";
  for (int bar = 0; bar < 30; ++bar)
    markers += ",{'typ':4,'p':" + std::to_string(2 * bar + 0.5) + ",'len':1.5,'beat':2,'tar':" +
               std::to_string(bar + 1) + "},{'typ':0,'p':" + std::to_string(2 * bar + 2) +
               ",'id':" + std::to_string(bar + 1) + "}";
  return "[{'type':'sync','volume':0,'tracks':[" + tracks + "],'markers':[" + markers + "]}]";
}

void BM_SyncBusOfEight(benchmark::State& state) {
  PlayCounted(
      state,
      [] {
        auto sync = soundengine::CreateBusFromDescription(SyncDescription(), TQelObjList(), nullptr);
        for (int i = 0; i < kTracks; ++i) sync->AddChild(Leaf(i));
        return sync;
      },
      kMinuteBlocks, "the sync bus allocated while it played");
}

void BM_EightLeavesSummed(benchmark::State& state) { SumLeaves(state, kTracks, kMinuteBlocks); }

BENCHMARK(BM_LeafChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoxChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MixBusOfSixteen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenLeavesSummed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncBusOfEight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightLeavesSummed)->Unit(benchmark::kMillisecond);

}  // namespace

// The replacements pair malloc with free themselves; GCC takes free inside delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
