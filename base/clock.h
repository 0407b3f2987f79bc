// The engine's clock: SDL's millisecond tick counter, sleeping, a stopwatch and timing log lines.
#pragma once

#include <cstdint>

/// SDL's tick counter widened; it still wraps to 0 after 2^32 - 1 ms (about 49.7 days).
uint64_t GetTicks();
uint32_t GetTicks32();
/// Any ms is safe: the wait is not formed in 32-bit microseconds.
void SleepMs(uint32_t ms);

/// Milliseconds since construction or the last Start.
class TStopWatch {
public:
  TStopWatch() { Start(); }
  void Start();
  int64_t Time() const;

private:
  int64_t start_ = 0;
};

/// A stopwatch on the tick counter whose clock tests may replace; milliseconds.
class TReplaceableStopWatch {
public:
  using Now = int64_t (*)();
  TReplaceableStopWatch();
  void Start() { start_ = now(); }
  int64_t Time() const { return now() - start_; }

  Now now;

private:
  int64_t start_ = 0;
};

/// Stores the tick count in stamp and returns it.
uint32_t StampTicks(uint32_t& stamp);
/// Logs at level 3 the byte format filled (C printf) with the ms since stamp; restamps.
/// The text is cut at 49 bytes.
void LogTimeSince(uint32_t& stamp, const char* format);
/// As LogTimeSince with argument first and the ms second, logged only when time has passed;
/// returns the ms since stamp.
uint32_t LogTimeSinceIfChanged(uint32_t& stamp, const char* format, int argument);
