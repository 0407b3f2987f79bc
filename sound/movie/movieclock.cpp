// The movie clocks.
#include "sound/movie/movieclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// Keeps a media time that runs on by itself: setting a clock stores the pts, the moment and their
// difference, and reading it adds the present monotonic time back to that difference. Pausing and
// changing speed rebase the clock first, so that time already run keeps its old rate. The fields
// are guarded by the clock's mutex, while the queue's serial is an atomic that other threads may
// change at any moment.
double MovieNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TMovieClock::TMovieClock(const std::atomic<int>* queueSerial)
    : pts_(NAN), queueSerial_(queueSerial ? queueSerial : &ownSerial_) {}

double TMovieClock::GetLocked(double now) const {
  if (queueSerial_->load() != serial_) return NAN;
  if (paused_) return pts_;
  return ptsDrift_ + now - (now - lastUpdated_) * (1.0 - speed_);
}

double TMovieClock::Get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return GetLocked(MovieNow());
}

void TMovieClock::SetAt(double pts, int serial, double time) {
  std::lock_guard<std::mutex> lock(mutex_);
  pts_ = pts;
  lastUpdated_ = time;
  ptsDrift_ = pts - time;
  serial_ = serial;
}

void TMovieClock::RebaseLocked(double now) {
  const double value = GetLocked(now);
  pts_ = value;
  lastUpdated_ = now;
  ptsDrift_ = value - now;
}

void TMovieClock::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  RebaseLocked(MovieNow());
  // Changed after the rebase: when a pause ends, the rebase still sees the standing pts, so the
  // paused time is not counted.
  paused_ = paused;
}

void TMovieClock::SetSpeed(double speed) {
  std::lock_guard<std::mutex> lock(mutex_);
  RebaseLocked(MovieNow());
  speed_ = speed;
}

double TMovieClock::GetSpeed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return speed_;
}

double NextExternalClockSpeed(double speed, const int* openQueueCounts, int openQueues) {
  constexpr double kStep = 0.001, kSlowest = 0.900, kFastest = 1.010;
  bool low = false, full = true;
  for (int i = 0; i < openQueues; ++i) {
    low = low || openQueueCounts[i] <= 10;
    full = full && openQueueCounts[i] > 40;
  }
  // One low queue outweighs full ones: counts of 8 and 50 at speed 1.0 give 0.999.
  if (low) return std::max(kSlowest, speed - kStep);
  if (full) return std::min(kFastest, speed + kStep);
  if (speed == 1.0) return speed;
  // Never past 1: a step larger than the distance lands on it.
  return std::fabs(1.0 - speed) <= kStep ? 1.0 : speed + std::copysign(kStep, 1.0 - speed);
}

double TMovieClock::GetLastUpdated() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastUpdated_;
}

int TMovieClock::GetSerial() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return serial_;
}

void TMovieClock::SyncToSlave(const TMovieClock& slave) {
  double clock = Get();
  double slaveClock = slave.Get();
  if (!std::isnan(slaveClock) && (std::isnan(clock) || std::fabs(clock - slaveClock) > 10.0))
    Set(slaveClock, slave.GetSerial());
}

double TMovieClock::GetPts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pts_;
}
