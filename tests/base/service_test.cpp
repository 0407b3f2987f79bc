#include "base/service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/log_capture.h"

namespace {

struct TGreeter {
  virtual int Greet() = 0;
};

struct THello final : TGreeter {
  int Greet() override { return 7; }
};

// A use before installing logs once at level 0; uninstalling arms the line again, and the
// quiet lookup never logs.
TEST(ServiceSlot, AUseBeforeInstallingLogsOnce) {
  TServiceSlot<TGreeter> slot(L"The greeter");
  testsupport::TLogCapture log;
  EXPECT_EQ(slot.Find(), nullptr);
  EXPECT_EQ(log.Bytes(), "");
  EXPECT_EQ(slot.Get(), nullptr);
  EXPECT_EQ(slot.Get(), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u) << log.Bytes();
  EXPECT_NE(log.Lines()[0].find("The greeter is used before it is installed"), std::string::npos);

  THello hello;
  slot.Install(&hello);
  ASSERT_EQ(slot.Get(), &hello);
  EXPECT_EQ(slot.Get()->Greet(), 7);
  slot.Install(nullptr);
  EXPECT_EQ(slot.Get(), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u) << log.Bytes();
}

// The list of slots holds a slot for as long as it lives, and shows whether it is filled.
TEST(ServiceSlot, EverySlotIsInTheListWhileItLives) {
  const auto listed = [](const TServiceSlotBase& slot) {
    const std::vector<const TServiceSlotBase*>& slots = GetServiceSlots();
    return std::find(slots.begin(), slots.end(), &slot) != slots.end();
  };
  const size_t before = GetServiceSlots().size();
  {
    TServiceSlot<TGreeter> slot(L"The greeter");
    EXPECT_TRUE(listed(slot));
    EXPECT_EQ(std::wstring(slot.GetName()), L"The greeter");
    EXPECT_FALSE(slot.IsInstalled());
    THello hello;
    slot.Install(&hello);
    EXPECT_TRUE(slot.IsInstalled());
    slot.Install(nullptr);
  }
  EXPECT_EQ(GetServiceSlots().size(), before);
}

}  // namespace
