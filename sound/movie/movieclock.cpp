// The movie clocks.
#include "sound/movie/movieclock.h"

#include <chrono>
#include <cmath>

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

void TMovieClock::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  double now = MovieNow();
  double value = GetLocked(now);
  pts_ = value;
  lastUpdated_ = now;
  ptsDrift_ = value - now;
  paused_ = paused;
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
