#include "app/frame_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FrameWatchdog, ReportsAFrameThatRunsTooLongOnceAndBeatingFramesNever) {
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(std::chrono::milliseconds(100));
    watchdog.Beat();
    for (int i = 0; i < 15; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      watchdog.Beat();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    watchdog.Beat();
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame "), 1u) << out;
  EXPECT_EQ(Count(out, "watchdog: frame 16 has run for more than 100 ms"), 1u) << out;
}

std::atomic<bool> gHeld{false};
bool Held() { return gHeld.load(); }

TEST(FrameWatchdog, CountsNoTimeWhileTheFrameIsHeldOnPurpose) {
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(std::chrono::milliseconds(100));
    watchdog.SetHoldQuery(Held);
    watchdog.Beat();
    gHeld.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    const std::string held = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(held, "watchdog: frame "), 0u) << held;
    // Let go, the same frame is reported once it runs too long again.
    testing::internal::CaptureStderr();
    gHeld.store(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame 1 has run for more than 100 ms"), 1u) << out;
}

}  // namespace
