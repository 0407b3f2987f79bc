#include "base/process_registries.h"

#include "app/frame_renderer.h"
#include "app/frame_ticks.h"
#include "tests/app/frame_fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(AppProcessRegistries, TheResetTakesOutATestsClockAndRenderer) {
  FakeTicks ticks;
  RecordingRenderer renderer;
  ResetProcessRegistries();
  EXPECT_EQ(gTickSource.Find(), nullptr);
  EXPECT_EQ(gFrameRenderer.Find(), nullptr);
}

}  // namespace
