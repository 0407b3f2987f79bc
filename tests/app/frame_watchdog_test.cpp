#include "app/frame_watchdog.h"

#include <gtest/gtest.h>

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

}  // namespace
