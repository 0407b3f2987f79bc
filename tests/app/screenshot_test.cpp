// The frame the renderer drew, saved as PNG for createScreenshot, read back by ImageMagick.
#include "app/services/game_platform_host.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

#include <filesystem>

namespace {

class Screenshot : public RendererTest {
protected:
  void SetUp() override {
    Start(TSize(320, 240), TSize(320, 240));
    // SaveRenderedFrame takes no renderer and works on the global one, so the fixture's renderer
    // is put there for the length of a test.
    previous_ = gRenderer;
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    // Restored before the base class tears down, so the global does not outlast the renderer it
    // points to.
    gRenderer = previous_;
    RendererTest::TearDown();
  }
  bool Logged(const std::string& text) const { return log_.Bytes().find(text) != std::string::npos; }

  TRenderer* previous_ = nullptr;
  testsupport::TempDir dir_;
  testsupport::TLogCapture log_;
};

TEST_F(Screenshot, TheSavedPictureIsTheDrawnFrame) {
  // Two off-centre rectangles in different colours make a flipped picture or swapped colour
  // channels show up.
  const TScene scene = {{TRect(0, 0, 160, 120), 0x0000FF}, {TRect(200, 100, 60, 90), 0x20C040}};
  renderer_->BeginFrame(true, 0);
  Draw(scene);
  renderer_->EndFrame(false, false);
  const std::string path = dir_.File("shots/frame.png");
  ASSERT_TRUE(SaveRenderedFrame(FromUTF8(path)));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  const testsupport::CommandResult rgb = testsupport::RunCommand("convert '" + path + "' -depth 8 rgb:-");
  // Must stop the test on failure, because the loop below reads three bytes for each of the 320 x
  // 240 pixels; pixel 1, for example, comes from bytes 3 to 5.
  ASSERT_EQ(rgb.output.size(), 320u * 240u * 3u);
  TImage saved(320, 240);
  for (size_t i = 0; i < saved.pixels.size(); ++i)
    saved.pixels[i] = {static_cast<uint8_t>(rgb.output[i * 3]), static_cast<uint8_t>(rgb.output[i * 3 + 1]),
                       static_cast<uint8_t>(rgb.output[i * 3 + 2])};
  ExpectImagesNear(saved, Paint(scene, 320, 240));
}

TEST_F(Screenshot, AFailedCaptureOrWriteFailsAndLeavesNothing) {
  // A plain file where the folder should be makes the write fail.
  testsupport::WriteFileBytes(dir_.File("taken"), "a file, not a folder");
  const std::string path = dir_.File("taken/frame.png");
  EXPECT_FALSE(SaveRenderedFrame(FromUTF8(path)));
  EXPECT_TRUE(Logged("Saving screenshot failed."));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  // Without a renderer the capture itself fails, which is logged with a different message and
  // creates no file.
  gRenderer = nullptr;
  EXPECT_FALSE(SaveRenderedFrame(FromUTF8(dir_.File("frame.png"))));
  EXPECT_TRUE(Logged("Creating screenshot failed."));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("frame.png")));
}

}  // namespace
