// A renderer in an off-screen context that pictures upload to and draw on, with ImageMagick's
// pictures and references made in a temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/atlas.h"
#include "tests/assets/pictures/picturefixture.h"
#include "tests/graphics/rendererfixture.h"

namespace picturetest {

// Debian's ImageMagick itself, whatever else PATH offers.
inline const std::string kConvert = "/usr/bin/convert";

class UploadTest : public RendererTest {
protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    gAtlas = TAtlasState();
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    gRenderer = nullptr;
    if (renderer_) renderer_->ClearSpriteCache();
    RendererTest::TearDown();
  }

  std::string File(const std::string& name) const { return dir_.File(name); }
  void Make(const std::string& command) {
    auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) +
                                          " && " + command + " 2>&1");
    ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.output;
  }
  /// ImageMagick's RGBA of a picture file, or of anything it makes from arguments.
  std::vector<uint8_t> Reference(const std::string& arguments) {
    auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) + " && " +
                                          kConvert + " " + arguments + " -depth 8 rgba:-");
    EXPECT_EQ(result.exitCode, 0) << arguments;
    return {result.output.begin(), result.output.end()};
  }
  /// What the target holds with ImageMagick's pixels, premultiplied, at the origin.
  std::string Expected(const std::string& name, int width, int height) {
    std::vector<uint8_t> rgba = Premultiplied(Reference(testsupport::ShellQuote(File(name))));
    std::string frame(size_t(kWidth) * kHeight * 4, '\0');
    if (rgba.size() != size_t(width) * height * 4) {
      ADD_FAILURE() << "ImageMagick gave " << rgba.size() << " bytes";
      return frame;
    }
    for (int y = 0; y < height; ++y)
      frame.replace(size_t(y) * kWidth * 4, size_t(width) * 4,
                    reinterpret_cast<const char*>(&rgba[size_t(y) * width * 4]), size_t(width) * 4);
    return frame;
  }
  std::unique_ptr<TPictureIO> PictureOf(const std::string& name) {
    auto picture = std::make_unique<TPictureIO>();
    picture->GetPath() = TCharString(File(name).c_str());
    return picture;
  }

  testsupport::TempDir dir_;
};

}  // namespace picturetest
