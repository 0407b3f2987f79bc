#include "base/service.h"

#include <gtest/gtest.h>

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

}  // namespace
