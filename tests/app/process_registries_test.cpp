/*
 * Puts throwaway values into process-wide state, calls ResetProcessRegistries and checks that the
 * registries are empty and the settings are back at their defaults.
 */
#include "base/process_registries.h"

#include "app/frame_renderer.h"
#include "app/frame_ticks.h"
#include "base/tstring.h"
#include "devtools/console/trace_flags.h"
#include "gui/skin_services.h"
#include "lua/lua_limits.h"
#include "lua/lua_run.h"
#include "tests/app/frame_fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(AppProcessRegistries, TheResetTakesOutATestsClockAndRenderer) {
  // Both fakes stay in scope across the reset, so the null lookups below come from the reset and
  // not from their destructors.
  FakeTicks ticks;
  RecordingRenderer renderer;
  ResetProcessRegistries();
  EXPECT_EQ(gTickSource.Find(), nullptr);
  EXPECT_EQ(gFrameRenderer.Find(), nullptr);
}

TEST(AppProcessRegistries, TheResetPutsBackTheSettingsAFreshProcessHas) {
  SetLuaTimeLimitMs(7);
  SetLuaMemoryLimit(1 << 20);
  SetCurrentHookName(TString(L"onTest"));
  SetUiScale(2.5f);
  SetTraceFlags(kTraceAll);
  ResetProcessRegistries();
  EXPECT_EQ(GetLuaTimeLimitMs(), kDefaultLuaTimeLimitMs);
  EXPECT_EQ(GetLuaMemoryLimit(), kDefaultLuaMemoryLimit);
  EXPECT_TRUE(GetCurrentHookName().IsEmpty());
  EXPECT_EQ(GetUiScale(), 1.0f);
  EXPECT_EQ(GetTraceFlags(), 0);
}

}  // namespace
