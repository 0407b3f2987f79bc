// The log's cost: a suppressed message, and a written line against fprintf + fflush.
#include "base/log.h"
#include "base/log_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps two runs at the same time from sharing a file, and the name keeps the two
// benchmarks apart.
std::string TempLogPath(const char* name) {
  return std::string("/tmp/quenvaline-bench-") + name + "-" + std::to_string(getpid());
}

void BM_LogMessageBelowLevel(benchmark::State& state) {
  SetLogLevel(kLogInfo);
  int i = 0;
  for (auto _ : state) {
    // The level is tested before the call, so a suppressed message costs this comparison and its
    // arguments are never evaluated.
    if (gLogLevel >= kLogMax) LogMessage(kLogMax, L"frame %d of scene %s", i, L"intro");
    benchmark::DoNotOptimize(++i);
  }
  SetLogLevel(kLogMax);
}
BENCHMARK(BM_LogMessageBelowLevel);

void BM_LogMessageToFile(benchmark::State& state) {
  std::string path = TempLogPath("log");
  TLogFileHolder holder{fopen(path.c_str(), "w+")};
  SetLogFile(&holder);
  SetLogLevel(kLogInfo);
  int i = 0;
  for (auto _ : state) {
    if (gLogLevel >= kLogInfo)
      LogMessage(kLogInfo, L"Loading picture %s (%d of %d)", L"scenes/intro/background.png", ++i, 500);
  }
  state.SetItemsProcessed(state.iterations());
  // The log was given the address of a local holder, so it has to be detached before the file is
  // closed and the holder goes out of scope.
  SetLogFile(nullptr);
  fclose(holder.file);
  unlink(path.c_str());
}
BENCHMARK(BM_LogMessageToFile);

// The same line, prefix included, written by the C library alone.
void BM_FprintfFflush(benchmark::State& state) {
  std::string path = TempLogPath("fprintf");
  FILE* file = fopen(path.c_str(), "w+");
  int i = 0;
  for (auto _ : state) {
    // The clock is read and converted for each line, so that work counts here too; time() gives
    // whole seconds, hence the constant in the last place of the prefix.
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    fprintf(file, "%d:%02d:%02d.%03d: Loading picture %s (%d of %d)\n", local.tm_hour, local.tm_min, local.tm_sec, 123,
            "scenes/intro/background.png", ++i, 500);
    // Without the flush the C library would gather many lines into one write.
    fflush(file);
  }
  state.SetItemsProcessed(state.iterations());
  fclose(file);
  unlink(path.c_str());
}
BENCHMARK(BM_FprintfFflush);

}  // namespace
