// The movie clocks (audio, video, external): a pts that runs on from when it was set.
#pragma once

#include <atomic>
#include <mutex>

/// Seconds of the monotonic clock.
double MovieNow();

/// The external clock's next speed while it paces a live input, from the packet counts of the
/// open video and audio queues: slower while one runs low, faster while all are well filled,
/// else back towards 1.
double NextExternalClockSpeed(double speed, const int* openQueueCounts, int openQueues);

class TMovieClock {
public:
  /// Follows the serial of a packet queue, or its own serial when given none.
  explicit TMovieClock(const std::atomic<int>* queueSerial = nullptr);

  /// Not a number while the clock's serial is not its queue's.
  double Get() const;
  void SetAt(double pts, int serial, double time);
  void Set(double pts, int serial) { SetAt(pts, serial, MovieNow()); }
  /// Sets the clock to its own current value, then pauses or runs it.
  void SetPaused(bool paused);
  /// Sets the clock to its own current value, then runs it at speed seconds a second.
  void SetSpeed(double speed);
  double GetSpeed() const;
  /// Takes the other clock's time when this one has none or is more than 10 s off.
  void SyncToSlave(const TMovieClock& slave);
  /// The pts last set, whatever the serial.
  double GetPts() const;
  double GetLastUpdated() const;
  int GetSerial() const;

private:
  double GetLocked(double now) const;
  /// Restarts the clock's run from its own current value.
  void RebaseLocked(double now);

  mutable std::mutex mutex_;
  double pts_;
  double ptsDrift_ = 0;
  double lastUpdated_ = 0;
  double speed_ = 1.0;
  int serial_ = -1;
  bool paused_ = false;
  std::atomic<int> ownSerial_{0};
  const std::atomic<int>* queueSerial_;
};
