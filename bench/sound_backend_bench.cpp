// The sound back end's audio-thread pass over 64 playing sound items, every 2 ms on a thread of
// its own as the player runs it, while the main thread runs the per-frame Update and asks for
// sounds, on OpenAL Soft's null device: the pass's time per call, and how long the main thread
// waits for the item mutex (timed around a query that does nothing else), at the 50th and 99th
// percentile, the pass also in processor time of its thread (a busy machine preempts it). The
// items start spread over one buffer's 23 ms, as a game's sounds start over frames: started at
// once, all 64 would refill in the same pass. The empty back end's pass is the floor. The pass
// should stay under 10 % of its 2 ms period and the wait under 0.2 ms, both at p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/tstring.h"
#include "sound/backend/busvoices.h"
#include "sound/backend/soundffmpeg.h"

namespace {

constexpr int kItems = 64;
constexpr int kPasses = 2000;  // 4 s of audio thread

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double ThreadMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

std::string File(const char* name, const char* synth) {
  const auto dir = std::filesystem::temp_directory_path() / "quenvaline-bench-sound-backend";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  const std::string command = std::string("sox -n -r 44100 -b 16 ") + synth + " '" + path + "' synth 30 sine 440 vol 0.4";
  if (!std::filesystem::exists(path) && std::system(command.c_str()) != 0) std::abort();
  return path;
}

void BM_AudioPassBesideTheMainThread(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  const int items = static_cast<int>(state.range(0));
  TSoundFFMPEG sound(false);
  const wxFileName mono(FromUTF8(File("mono.wav", "-c 1"))), stereo(FromUTF8(File("stereo.wav", "-c 2")));
  std::vector<int> ids;
  for (int i = 0; i < items; ++i) {
    ids.push_back(sound.PlayFile(i % 2 ? stereo : mono, TQelObjRef(), -i % 20, i % 200 - 100, true, false, 0,
                                 SoundCategorySound, 0));
    sound.RunAudioPass();
    std::this_thread::sleep_for(std::chrono::microseconds(360));
  }
  std::vector<double> passes, cpu, waits;
  for (auto _ : state) {
    passes.clear();
    cpu.clear();
    waits.clear();
    std::atomic<bool> running{true};
    std::thread audio([&] {
      for (int pass = 0; pass < kPasses; ++pass) {
        const Clock::time_point start = Clock::now();
        const double startCpu = ThreadMicros();
        sound.RunAudioPass();
        cpu.push_back(ThreadMicros() - startCpu);
        passes.push_back(Micros(Clock::now() - start));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      running = false;
    });
    Clock::time_point nextFrame = Clock::now();
    while (running) {
      const Clock::time_point start = Clock::now();
      benchmark::DoNotOptimize(sound.IsPaused(ids.empty() ? -1 : ids[waits.size() % ids.size()]));
      waits.push_back(Micros(Clock::now() - start));
      if (Clock::now() >= nextFrame) {
        sound.Update();
        nextFrame += std::chrono::milliseconds(16);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    audio.join();
  }
  state.counters["pass_p50_us"] = Percentile(passes, 0.5);
  state.counters["pass_p99_us"] = Percentile(passes, 0.99);
  state.counters["pass_cpu_p99_us"] = Percentile(cpu, 0.99);
  state.counters["wait_p50_us"] = Percentile(waits, 0.5);
  state.counters["wait_p99_us"] = Percentile(waits, 0.99);
}
BENCHMARK(BM_AudioPassBesideTheMainThread)->Arg(0)->Arg(kItems)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
