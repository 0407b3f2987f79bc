// Movie frames read back from the render target against ffmpeg's own conversion of the same
// testsrc picture: the YUV planes converted on the GPU, and packed RGB uploaded as it is.
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

#include <memory>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

/// One testsrc frame of the size in ffmpeg's pixel format, as raw bytes.
std::string TestsrcFrame(const char* pixelFormat, int width = kWidth, int height = kHeight) {
  testsupport::CommandResult result = testsupport::RunCommand(
      "ffmpeg -v error -f lavfi -i testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) +
      ":rate=1 -frames:v 1 -pix_fmt " + pixelFormat + " -f rawvideo -");
  EXPECT_EQ(result.exitCode, 0);
  return result.output;
}

/// ffmpeg's conversion of raw yuv420p bytes to rgba, exactly rounded with each chroma sample
/// covering its 2 x 2 pixels (its default tables run up to 3 below the exact values).
std::string FfmpegRgbaOf(const std::string& yuv, int width, int height) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("frame.yuv"), yuv);
  testsupport::CommandResult result = testsupport::RunCommand(
      "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s " + std::to_string(width) + "x" + std::to_string(height) +
      " -i " + dir.File("frame.yuv") + " -sws_flags neighbor+accurate_rnd+bitexact+full_chroma_int -pix_fmt rgba -f rawvideo -");
  EXPECT_EQ(result.exitCode, 0);
  return result.output;
}

class RendererMovie : public RendererTest {
protected:
  /// The frame drawn 1:1 at the top left; RGBA rows from the top.
  std::string DrawFrame(const std::string& yuv, const std::string& rgb, int width, int height) {
    TMovieFrame* frame = renderer_->CreateMovieFrame(width, height, false);
    std::string pixels = Frame([&] {
      if (!yuv.empty()) renderer_->RenderMovieFrameYUV(frame, reinterpret_cast<const uint8_t*>(yuv.data()));
      gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendZero, kBlendSameAsColor, kBlendSameAsColor);
      renderer_->DrawMovieFrame(frame, rgb.empty() ? nullptr : reinterpret_cast<const uint8_t*>(rgb.data()),
                                0xFFFFFFFF, 0, 0, static_cast<float>(width), static_cast<float>(height));
    });
    renderer_->DeleteMovieFrame(frame);
    return pixels;
  }

  void ExpectNear(const std::string& actual, const std::string& expected, int tolerance, int width) {
    ASSERT_EQ(actual.size(), expected.size());
    int reported = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
      if (i % 4 == 3) continue;
      int a = static_cast<uint8_t>(actual[i]), e = static_cast<uint8_t>(expected[i]);
      if (std::abs(a - e) > tolerance && reported++ < 8)
        ADD_FAILURE() << "pixel (" << i / 4 % width << ", " << i / 4 / width << ") channel " << i % 4 << ": " << a
                      << " instead of " << e;
    }
  }
};

TEST_F(RendererMovie, YuvPlanesConvertOnTheGpuAsFfmpegConvertsThem) {
  // 60 is no multiple of eight: the plane rows are padded to whole texels.
  for (int width : {kWidth, 60}) {
    SCOPED_TRACE(width);
    Start({width, kHeight}, {width, kHeight});
    std::string yuv = TestsrcFrame("yuv420p", width, kHeight);
    ExpectNear(DrawFrame(yuv, "", width, kHeight), FfmpegRgbaOf(yuv, width, kHeight), 2, width);
    TearDown();
  }
}

TEST_F(RendererMovie, PackedRgbUploadsWholeRowsOfThreeBytes) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  std::string rgb = TestsrcFrame("rgb24");
  std::string expected = TestsrcFrame("rgba");
  ExpectNear(DrawFrame("", rgb, kWidth, kHeight), expected, 0, kWidth);
}

TEST_F(RendererMovie, FramesFitTheRenderAreaOrCentreAtTheirSize) {
  Start({200, 100}, {200, 100});
  struct Case {
    int width, height;
    bool fit;
    float x0, y0, x1, y1;
  };
  const Case cases[] = {
      {100, 100, true, 50, 0, 150, 100},   // pillar-boxed
      {400, 100, true, 0, 25, 200, 75},    // letter-boxed
      {64, 48, false, 68, 26, 132, 74},    // centred
  };
  for (const Case& c : cases) {
    TMovieFrame* frame = renderer_->CreateMovieFrame(c.width, c.height, c.fit);
    EXPECT_FLOAT_EQ(frame->x0, c.x0);
    EXPECT_FLOAT_EQ(frame->y0, c.y0);
    EXPECT_FLOAT_EQ(frame->x1, c.x1);
    EXPECT_FLOAT_EQ(frame->y1, c.y1);
    renderer_->DeleteMovieFrame(frame);
  }
  // Neither uploaded nor converted: nothing to draw, and no crash.
  TMovieFrame* empty = renderer_->CreateMovieFrame(8, 8, true);
  std::string pixels = Frame([&] { renderer_->DrawMovieFrame(empty, nullptr, 0xFFFFFFFF, -1, -1, -2, -2); });
  EXPECT_EQ(pixels, std::string(pixels.size(), '\0'));
  renderer_->DeleteMovieFrame(empty);
  renderer_->DrawMovieFrame(nullptr, nullptr, 0xFFFFFFFF, 0, 0, 1, 1);
}

}  // namespace
