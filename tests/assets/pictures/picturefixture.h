// Pictures made by ImageMagick and the format tools in a temporary folder, and their references.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pictures/pictureio.h"
#include "tests/support/support.h"

namespace picturetest {

struct TDecoded {
  bool ok = false;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

class PictureFixture : public ::testing::Test {
protected:
  std::string File(const std::string& name) const { return dir_.File(name); }
  /// Runs a shell command in the folder; fails the test when it fails.
  void Make(const std::string& command) {
    auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) +
                                          " && " + command + " 2>&1");
    ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.output;
  }
  /// `convert name -depth 8 rgba:-`.
  std::vector<uint8_t> ConvertRGBA(const std::string& name) {
    auto result = testsupport::RunCommand("convert " + testsupport::ShellQuote(File(name)) +
                                          " -depth 8 rgba:-");
    EXPECT_EQ(result.exitCode, 0);
    return {result.output.begin(), result.output.end()};
  }
  /// Decodes with our readers; without premultiplication unless asked.
  static TDecoded Decode(const std::string& path, int32_t mode = eTransparencyAlpha,
                         uint32_t key = 0, bool premultiply = false) {
    TPictureIO picture;
    picture.SetTransparency(mode);
    picture.SetTransparentColor(int32_t(key));
    picture.SetPremultiplyAlpha(premultiply);
    TDecoded out;
    out.ok = picture.LoadFile(FromUTF8(path), eLoadDecodeOnly);
    out.width = picture.GetBufferWidth();
    out.height = picture.GetBufferHeight();
    if (out.ok) {
      for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = picture.GetRow(y);
        out.rgba.insert(out.rgba.end(), row, row + size_t(out.width) * 4);
      }
    }
    return out;
  }

  testsupport::TempDir dir_;
};

/// RGB with alpha 255 from a PPM (P6) or PGM (P5) file of 8-bit samples.
std::vector<uint8_t> ReadPnmAsRGBA(const std::string& bytes, int32_t* width, int32_t* height);
/// RGBA from a PAM file (what `dwebp -pam` writes).
std::vector<uint8_t> ReadPamRGBA(const std::string& bytes, int32_t* width, int32_t* height);
/// Colour times alpha / 255, as our readers premultiply.
std::vector<uint8_t> Premultiplied(std::vector<uint8_t> rgba);

}  // namespace picturetest
