// The engine's process-wide set-up and its clock.
#include "sound/engine/engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <atomic>
#include <chrono>

namespace soundengine {

namespace {

// Holds the granted send count and an optional replacement clock in atomics, so one thread can set
// them while others read. InitEngine stores the count for GrantedSends, and EngineTicks falls back
// to the steady clock.
std::atomic<int> gGrantedSends{0};
std::atomic<uint64_t (*)()> gClock{nullptr};

uint64_t SteadyTicks() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void InitEngine() {
  ALCint sends = 0;
  if (ALCcontext* context = alcGetCurrentContext())
    alcGetIntegerv(alcGetContextsDevice(context), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
  gGrantedSends.store(sends > 0 ? sends : 0);
}

int GrantedSends() { return gGrantedSends.load(); }

uint64_t EngineTicks() {
  // Loaded once, so a reset to null between the test and the call cannot matter.
  uint64_t (*clock)() = gClock.load();
  return clock ? clock() : SteadyTicks();
}

void SetEngineClock(uint64_t (*clock)()) { gClock.store(clock); }

float* StagingBuffer() {
  // One array per thread: the next use on the same thread overwrites the block.
  alignas(16) thread_local float staging[kBlockFloats];
  return staging;
}

}  // namespace soundengine
