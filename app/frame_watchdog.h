// The test builds' watchdog of the frame loop: a frame that runs far too long is reported on
// standard error, so that the harness running the player can show what the main thread does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

/// The frames as the watchdog counts them, and which one is overdue at a given time.
class TFrameTimes {
public:
  using TTime = std::chrono::steady_clock::time_point;
  TFrameTimes(std::chrono::milliseconds limit, TTime start) : limit_(limit), frameStart_(start) {}
  /// A frame begins at now.
  void Beat(TTime now);
  /// Whether the running frame is to be reported at now: once, past its limit. While held its
  /// time starts again at now.
  bool Overdue(TTime now, bool held);
  /// When the running frame becomes overdue.
  TTime Due() const { return frameStart_ + limit_; }
  uint64_t Frame() const { return frame_; }
  bool Reported() const { return reported_ == frame_; }

private:
  std::chrono::milliseconds limit_;
  uint64_t frame_ = 0;
  uint64_t reported_ = UINT64_MAX;  // none yet
  TTime frameStart_;
};

class TFrameWatchdog {
public:
  /// Reports, once per frame, a frame that has run longer than limit; no limit watches nothing.
  explicit TFrameWatchdog(std::chrono::milliseconds limit);
  /// The limit of the build: in test builds 10 s times QUENVALINE_TEST_TIME_SCALE, none in the
  /// others.
  TFrameWatchdog();
  ~TFrameWatchdog();
  TFrameWatchdog(const TFrameWatchdog&) = delete;
  TFrameWatchdog& operator=(const TFrameWatchdog&) = delete;

  /// A frame begins.
  void Beat();
  /// While held() is true the frame is kept waiting on purpose (a debugger's stop): that time
  /// is not counted.
  void SetHoldQuery(bool (*held)());

private:
  void Watch();

  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  TFrameTimes frames_;
  bool (*held_)() = nullptr;
  bool stop_ = false;
  std::thread thread_;
};
