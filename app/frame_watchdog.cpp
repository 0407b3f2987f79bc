// The frame loop's watchdog thread.
#include "app/frame_watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef QUENVALINE_FRAME_WATCHDOG
constexpr std::chrono::milliseconds kBuildLimit{10000};
#else
constexpr std::chrono::milliseconds kBuildLimit{0};
#endif

// A loaded machine's tests allow their player this many times longer (1 to 8).
int TestTimeScale() {
  const char* scale = std::getenv("QUENVALINE_TEST_TIME_SCALE");
  if (!scale || std::strlen(scale) != 1 || *scale < '1' || *scale > '8') return 1;
  return *scale - '0';
}

}  // namespace

void TFrameTimes::Beat(TTime now) {
  ++frame_;
  frameStart_ = now;
}

bool TFrameTimes::Overdue(TTime now, bool held) {
  if (Reported() || now < Due()) return false;
  if (held) {
    frameStart_ = now;
    return false;
  }
  reported_ = frame_;
  return true;
}

TFrameWatchdog::TFrameWatchdog(std::chrono::milliseconds limit)
    : limit_(limit), frames_(limit, std::chrono::steady_clock::now()) {
  if (limit_.count() > 0) thread_ = std::thread([this] { Watch(); });
}

TFrameWatchdog::TFrameWatchdog() : TFrameWatchdog(kBuildLimit * TestTimeScale()) {}

TFrameWatchdog::~TFrameWatchdog() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TFrameWatchdog::Beat() {
  if (!thread_.joinable()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.Beat(std::chrono::steady_clock::now());
}

void TFrameWatchdog::SetHoldQuery(bool (*held)()) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = held;
}

void TFrameWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Beat does not wake the thread: it looks again when the frame it saw would be due, and once
  // a second after a report.
  while (!stop_) {
    const uint64_t frame = frames_.Frame();
    const auto next = frames_.Reported() ? std::chrono::steady_clock::now() + std::chrono::seconds(1) : frames_.Due();
    if (wake_.wait_until(lock, next, [&] { return stop_ || frames_.Frame() != frame; })) continue;
    if (!frames_.Overdue(std::chrono::steady_clock::now(), held_ && held_())) continue;
    // The harness reads this line and takes the stacks, which only it can: a process can't
    // attach a debugger to itself.
    std::fprintf(stderr, "watchdog: frame %llu has run for more than %lld ms\n", static_cast<unsigned long long>(frame),
                 static_cast<long long>(limit_.count()));
    std::fflush(stderr);
  }
}
