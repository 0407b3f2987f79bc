#include "app/frame_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/support.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The limit grows with the time scale, so that a busy machine's 20 ms sleeps stay far below it;
// the frames beat for four limits in all and the long one lasts four and a half.
const std::chrono::milliseconds kLimit(static_cast<int64_t>(100 * testsupport::TimeScale()));
const std::string kReported = "has run for more than " + std::to_string(kLimit.count()) + " ms";

TEST(FrameWatchdog, ReportsAFrameThatRunsTooLongOnceAndBeatingFramesNever) {
  constexpr std::chrono::milliseconds kBeat(20);
  const int beats = static_cast<int>(4 * kLimit / kBeat);
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(kLimit);
    watchdog.Beat();
    for (int i = 0; i < beats; ++i) {
      std::this_thread::sleep_for(kBeat);
      watchdog.Beat();
    }
    std::this_thread::sleep_for(kLimit * 9 / 2);
    watchdog.Beat();
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame "), 1u) << out;
  EXPECT_EQ(Count(out, "watchdog: frame " + std::to_string(beats + 1) + " " + kReported), 1u) << out;
}

std::atomic<bool> gHeld{false};
bool Held() { return gHeld.load(); }

TEST(FrameWatchdog, CountsNoTimeWhileTheFrameIsHeldOnPurpose) {
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(kLimit);
    watchdog.SetHoldQuery(Held);
    watchdog.Beat();
    gHeld.store(true);
    std::this_thread::sleep_for(kLimit * 9 / 2);
    const std::string held = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(held, "watchdog: frame "), 0u) << held;
    // Let go, the same frame is reported once it runs too long again.
    testing::internal::CaptureStderr();
    gHeld.store(false);
    std::this_thread::sleep_for(kLimit * 7 / 2);
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame 1 " + kReported), 1u) << out;
}

}  // namespace
