// A skin directory of the test's own and a skin loaded from it, with the toolkit's global
// style state put back afterwards.
#pragma once

#include "gui/skin.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SkinTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a file into the skin directory (sub-folders made as needed).
  void Write(const std::string& name, const std::string& text);
  /// A new skin at the scale over the directory, loaded with "skin.xml"; it is gSkin.
  Skin& LoadSkin(float scale = 1.0f, int skinId = 0);
  std::string Dir() const { return dir_.Path().string() + "/"; }

  testsupport::TempDir dir_;
  std::unique_ptr<Skin> skin_;
};

/// ImageMagick's "convert" with these arguments; the test fails when it does.
void Convert(const std::string& arguments);
