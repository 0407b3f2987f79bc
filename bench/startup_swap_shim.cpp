// Preloaded into a program to end it at its first shown frame: the first SDL_GL_SwapWindow
// swaps, then writes the monotonic time, the process's CPU time (all its threads) and its peak
// resident memory to the descriptor named by QUENVALINE_FIRST_SWAP_FD, and leaves at once.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long PeakKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long peak = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
  std::fclose(status);
  return peak;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using TSwap = void (*)(SDL_Window*);
  static const auto real = reinterpret_cast<TSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  const char* fd = std::getenv("QUENVALINE_FIRST_SWAP_FD");
  if (!fd) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  char text[128];
  const int length = std::snprintf(text, sizeof text, "%lld %.6f %ld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpu,
                                   PeakKilobytes());
  if (length > 0 && write(std::atoi(fd), text, size_t(length)) < 0) _exit(2);
  _exit(0);
}
