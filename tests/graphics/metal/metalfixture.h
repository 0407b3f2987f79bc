// A Metal back end on the recording stand-in of a Darwin 18 system with a 100 x 80 screen, and
// the recorded calls compared with golden texts.
#pragma once

#include "graphics/metal/metalsubsystem.h"
#include "platform/metal/recording.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MetalTest : public ::testing::Test {
public:
  /// A back end after a successful Init, with the recording emptied.
  static std::unique_ptr<TGraphicsSubSystemMetal> StartBackEnd();
  /// A fresh stand-in: no recording, names from 1, the settings of the test system.
  static void ResetToTheTestSystem();

protected:
  MetalTest();
  ~MetalTest() override;

  /// The recording equals tests/graphics/metal/golden/<name>; QUENVALINE_UPDATE_GOLDEN writes it.
  static void ExpectGolden(const std::string& recording, const std::string& name);

  testsupport::TLogCapture log_;
};
