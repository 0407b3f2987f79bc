#include "base/process_registries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The resets are plain functions: what they did is kept where they can reach it.
std::string gResets;

TEST(ProcessRegistries, JoinForTheirLifeAndResetTheLastMadeFirst) {
  gResets.clear();
  const size_t before = GetProcessRegistries().size();
  {
    const TProcessRegistry first(L"first", [] { gResets += "first "; });
    const TProcessRegistry second(L"second", [] { gResets += "second "; });
    ASSERT_EQ(GetProcessRegistries().size(), before + 2);
    EXPECT_EQ(GetProcessRegistries().back(), &second);
    ResetProcessRegistries();
    EXPECT_EQ(gResets, "second first ");
  }
  EXPECT_EQ(GetProcessRegistries().size(), before);
  ResetProcessRegistries();
  EXPECT_EQ(gResets, "second first ") << "a registry that is gone is not reset";
}

}  // namespace
