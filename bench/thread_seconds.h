// The CPU time of the calling thread, for benchmarks that time a peer inside the same loop.
#pragma once

#include <ctime>

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
