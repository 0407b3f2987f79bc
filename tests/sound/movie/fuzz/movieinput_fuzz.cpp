// libFuzzer target: arbitrary bytes as a movie file, opened through the movie input, its
// streams chosen and demultiplexed for a short while, then closed.
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "base/log.h"
#include "sound/movie/movie.h"

namespace {

std::string& MoviePath() {
  static std::string path = "/tmp/movieinput_fuzz." + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  av_log_set_level(AV_LOG_QUIET);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(MoviePath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  TMovie movie;
  TSize window(64, 48);
  movie.Init(false);
  movie.Open(FromUTF8(MoviePath()), nullptr, nullptr, nullptr, L"en", L"de", false, &window, 0, nullptr, 0);
  movie.SetLoop(size % 2 == 0);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (movie.Update() && std::chrono::steady_clock::now() < end) {
    if (movie.HasChosenStreams()) movie.Seek(0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  movie.Close();
  return 0;
}
