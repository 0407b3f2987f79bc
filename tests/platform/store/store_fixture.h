// The log of one store test, every level written unless the test lowers it.
#pragma once

#include <gtest/gtest.h>

#include "base/log.h"
#include "tests/support/log_capture.h"

namespace storetest {

class StoreFixture : public testing::Test {
protected:
  StoreFixture() : savedLevel_(gLogLevel) { SetLogLevel(kLogMax); }
  ~StoreFixture() override { SetLogLevel(savedLevel_); }
  bool Logged(const std::string& text) const { return log.Bytes().find(text) != std::string::npos; }

  testsupport::TLogCapture log;

private:
  int savedLevel_;
};

}  // namespace storetest
