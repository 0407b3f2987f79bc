// A whole frame of the game control drawn on the OpenGL ES back end off-screen, its overlay
// probed with ImageMagick beside ImageMagick's own composition of the same colours; the black
// frame a movie leaves when it closes.
#include "app/game_control.h"

#include "app/engine.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "sound/movie/movie.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// "r,g,b" of one pixel, as ImageMagick reads it.
std::vector<int> Probe(const std::string& image) {
  const testsupport::CommandResult result = testsupport::RunCommand(
      "/usr/bin/convert " + image + " -format '%[fx:int(255*p{9,7}.r+0.5)],%[fx:int(255*p{9,7}.g+0.5)],"
                                    "%[fx:int(255*p{9,7}.b+0.5)]' info:");
  int r = -1, g = -1, b = -1;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(std::sscanf(result.output.c_str(), "%d,%d,%d", &r, &g, &b), 3) << result.output;
  return {r, g, b};
}

/// The back end and the renderer of a window of kWidth x kHeight, installed for the test.
class FrameDrawGl : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(context.Error(), "");
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
    renderer = std::make_unique<TRenderer>(true, false, false, false, TSize(kWidth, kHeight));
    TSize render(kWidth, kHeight);
    TRect viewport;
    ASSERT_TRUE(renderer->Init(TSize(kWidth, kHeight), render, viewport));
    gRenderer = renderer.get();
  }
  void TearDown() override {
    gRenderer = nullptr;
    renderer.reset();
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
    gRendererShared = TRendererShared();
  }

  TGLTestContext context{kWidth, kHeight};
  std::unique_ptr<TRenderer> renderer;
};

TEST_F(FrameDrawGl, TheOverlayIsBlendedOverTheFrameAtItsVisibility) {
  std::vector<uint8_t> rgba;
  int targetWidth = 0;
  {
    TEngine engine;
    TGameControl control{engine};
    control.SetScreenSize(TSize(kWidth, kHeight));
    TQelObjRef game = control.GetGame().GetGameObjectRef();
    game.SetInt(fGameShaderExclude, 0, smAlways);
    game.SetInt(fGameOverlayColor, 0x0000ff, smAlways);  // red
    game.SetInt(fGameOverlayVisibility, 50, smAlways);
    renderer->SetClearColor(0xff0000);  // blue
    renderer->BeginFrame(true, 0);
    control.Draw(false);
    TFramebuffer* target = renderer->GetTargetFramebuffer();
    ASSERT_NE(target, nullptr);
    targetWidth = target->GetWidth();
    rgba.resize(static_cast<size_t>(targetWidth) * target->GetHeight() * 4);
    target->ReadPixels(rgba.data());
    renderer->EndFrame(false, false);
  }

  std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * targetWidth + x) * 4];
      ppm.append(reinterpret_cast<const char*>(p), 3);
    }
  testsupport::TempDir dir;
  const std::string shot = dir.File("frame.ppm");
  testsupport::WriteFileBytes(shot, ppm);
  const std::string reference = dir.File("reference.png");
  ASSERT_EQ(testsupport::RunCommand("/usr/bin/convert -size 64x48 xc:blue \\( -size 64x48 xc:red -alpha set -channel A "
                                    "-evaluate set 50% +channel \\) -composite PNG24:" +
                                    reference)
                .exitCode,
            0);
  const std::vector<int> drawn = Probe(shot), expected = Probe(reference);
  EXPECT_NEAR(expected[0], 128, 1);  // half red over blue
  EXPECT_NEAR(expected[2], 128, 1);
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(drawn[channel], expected[channel], 2) << "channel " << channel;
}

/// The render target's pixel at (9, 7) from the top, as "r,g,b", read between frames.
std::string TargetPixel(TRenderer& renderer) {
  TFramebuffer* target = renderer.GetTargetFramebuffer();
  if (!target) return "no target";
  std::vector<uint8_t> rgba(static_cast<size_t>(target->GetWidth()) * target->GetHeight() * 4);
  target->Bind();
  target->ReadPixels(rgba.data());
  const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - 7) * target->GetWidth() + 9) * 4];
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

TEST_F(FrameDrawGl, AMovieAskedForABlackFrameLeavesOneWhenItCloses) {
  const TSize window(kWidth, kHeight);
  for (const int options : {0, 1 << 8}) {
    SCOPED_TRACE(options);
    renderer->SetClearColor(0xff0000);  // blue: the last frame of the game
    renderer->BeginFrame(true, 0);
    renderer->EndFrame(false, false);
    renderer->SetClearColor(0);
    ASSERT_EQ(TargetPixel(*renderer), "0,0,255");
    TMovie movie;
    movie.Init(true);
    // A movie that does not open closes as one that played does.
    movie.Open(L"/nonexistent/movie.mkv", nullptr, nullptr, nullptr, L"", L"", false, &window, options, nullptr, 0);
    movie.Close();
    EXPECT_EQ(TargetPixel(*renderer), options ? "0,0,0" : "0,0,255");
  }
}

}  // namespace
