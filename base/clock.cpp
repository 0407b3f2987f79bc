// The tick counter, sleeping and the stopwatch.
#include "base/clock.h"

#include <SDL.h>

#include <cerrno>
#include <ctime>

uint64_t GetTicks() { return SDL_GetTicks(); }

uint32_t GetTicks32() { return SDL_GetTicks(); }

void SleepMs(uint32_t ms) {
  if (ms == 0) return;
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

namespace {

int64_t TicksNow() { return static_cast<int64_t>(GetTicks()); }

}  // namespace

TReplaceableStopWatch::TReplaceableStopWatch() : now(TicksNow) { Start(); }

void TStopWatch::Start() { start_ = static_cast<int64_t>(GetTicks()); }

int64_t TStopWatch::Time() const { return static_cast<int64_t>(GetTicks()) - start_; }
