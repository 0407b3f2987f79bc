// The Log page's refresh after 100 KB are appended to a 5 MB log (read, appended, indexed and
// scrolled) beside indexing those 100 KB alone with memchr (goal: within 2x).
#include "base/log_file.h"
#include "devtools/console/window/log_view.h"
#include "devtools/debugger/editor/script_editor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr size_t kLogBytes = 5 << 20;
constexpr size_t kAppendedBytes = 100 << 10;
// Few enough that the view stays below the text box's row limit, past which it drops its older half.
constexpr int kRefreshes = 20;

// Lines as the log writes them, of about 80 bytes each.
std::string LogLines(size_t bytes) {
  std::string text;
  text.reserve(bytes + 100);
  for (int i = 0; text.size() < bytes; ++i)
    text += "12:34:56.789: loading image 'gfx/hall.png' for the scene's sprite number " + std::to_string(i) + "\n";
  return text;
}

void LogPageRefresh(benchmark::State& state) {
  char path[] = "/tmp/log_page_benchXXXXXX";
  const int fd = mkstemp(path);
  TLogFileHolder holder{fdopen(fd, "w+")};
  TLogFileHolder* previous = SetLogFile(&holder);
  const std::string start = LogLines(kLogBytes);
  const std::string appended = LogLines(kAppendedBytes);
  fwrite(start.data(), 1, start.size(), holder.file);
  fflush(holder.file);
  {
    ScriptEditor view(false, nullptr);
    view.wordWrap = false;
    RestartLogView();
    UpdateLogView(view);
    for (auto _ : state) {
      state.PauseTiming();
      fwrite(appended.data(), 1, appended.size(), holder.file);
      fflush(holder.file);
      // The frames between two reads.
      for (int i = 0; i < kLogViewReadInterval - 1; ++i) UpdateLogView(view);
      state.ResumeTiming();
      UpdateLogView(view);
    }
    state.counters["rows"] = static_cast<double>(view.rows.size());
  }
  SetLogFile(previous);
  fclose(holder.file);
  unlink(path);
}
BENCHMARK(LogPageRefresh)->Iterations(kRefreshes)->Unit(benchmark::kMicrosecond);

void MemchrIndex(benchmark::State& state) {
  const std::string appended = LogLines(kAppendedBytes);
  std::vector<size_t> lineStarts;
  for (auto _ : state) {
    lineStarts.clear();
    const char* at = appended.data();
    const char* end = at + appended.size();
    while (at < end) {
      lineStarts.push_back(static_cast<size_t>(at - appended.data()));
      const void* newline = std::memchr(at, '\n', static_cast<size_t>(end - at));
      at = newline ? static_cast<const char*>(newline) + 1 : end;
    }
    benchmark::DoNotOptimize(lineStarts.data());
  }
}
BENCHMARK(MemchrIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
