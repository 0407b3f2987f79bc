// Frames drawn straight onto the screen look as the frames composed from the render target do,
// and the frame so drawn can still be read back.
#include "graphics/graphicssubsystem.h"
#include "tests/graphics/rendererfixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using TFrameSteps = std::function<void(TRenderer&)>;

// Red is the low byte, so the ground is red and the inner box mostly green. The inner box covers
// columns 4 to 13 and rows 2 to 7: the last test samples (5, 3) inside it and (20, 12) outside.
const TScene kScene = {{{0, 0, 32, 16}, 0x0000FF}, {{4, 2, 10, 6}, 0x00FF40}};

// The frame is left open so that a case can draw more into it; End or a transition has to follow.
void Opaque(TRenderer& r) {
  r.BeginFrame(true, 0);
  for (const TSceneBox& box : kScene) r.DrawBox(box.rect, box.color, 1.0f);
}

void End(TRenderer& r) { r.EndFrame(false, true); }

class RendererDirectTest : public RendererTest {
protected:
  /// The screen after steps, drawn with direct frames on or off.
  TImage Shown(const TFrameSteps& steps, bool direct) {
    renderer_->SetDirectFrames(direct);
    steps(*renderer_);
    // Read before Present, since a direct frame counts as gone once it has been shown.
    TImage image = ReadScreen();
    renderer_->Present();
    return image;
  }
};

TEST_F(RendererDirectTest, AFrameOnTheScreenLooksAsTheComposedOne) {
  struct Case {
    const char* name;
    TSize surface, render;
    TFrameSteps steps;
    bool direct;  ///< whether the frame went straight to the screen
  };
  // Letterboxing alone does not rule out a direct frame: 32 x 16 on a 32 x 32 surface is still one
  // to one, with 8 rows of bar above and below. Only the last case, 16 x 8 enlarged, has to go
  // through the target.
  const Case cases[] = {
      {"opaque boxes", {32, 16}, {32, 16}, [](TRenderer& r) { Opaque(r); End(r); }, true},
      {"translucent over opaque, letterboxed", {32, 32}, {32, 16},
       [](TRenderer& r) {
         Opaque(r);
         r.DrawBox({8, 4, 16, 8}, 0xFFFFFF, 0.5f);
         End(r);
       },
       true},
      {"a scissor and a view offset, letterboxed", {32, 32}, {32, 16},
       [](TRenderer& r) {
         Opaque(r);
         // The scissor is set on the back end, past the renderer, and must still cut the same part
         // of the picture when the frame lies 8 rows down the screen.
         gGraphicsSubSystem->EnableScissor(2, 2, 12, 6);
         r.SetViewOffset(3, 1);
         r.DrawBox({0, 0, 32, 16}, 0xFF00FF, 1.0f);
         gGraphicsSubSystem->DisableScissor();
         End(r);
       },
       true},
      {"a screen-sized overlay and the console after the frame", {32, 32}, {32, 16},
       [](TRenderer& r) {
         Opaque(r);
         r.SetScreenProjection();
         r.DrawBox({0, 0, 32, 4}, 0x00FFFF, 1.0f);
         End(r);
         r.SetScreenProjection();
         // Rows 28 to 31 lie in the lower bar, outside the render area, so this box shows that
         // drawing after EndFrame reaches the whole screen.
         r.DrawBox({0, 28, 8, 4}, 0xFFFFFF, 1.0f);
       },
       true},
      {"layers after a shader boundary", {32, 32}, {32, 16},
       [](TRenderer& r) {
         Opaque(r);
         r.EndFrame(false, true);
         r.BeginFrame(false, 0);
         r.DrawBox({20, 8, 8, 8}, 0x808080, 0.5f);
         r.EndFrame(false, false);
       },
       true},
      {"a fade from black", {32, 16}, {32, 16}, [](TRenderer& r) { Opaque(r); r.DrawTransition(1, 0.25f); }, true},
      {"a crossfade after the frame began", {32, 32}, {32, 16},
       [](TRenderer& r) {
         // Layers 1 and 2 are drawn after the direct frame has begun, so drawing has to leave the
         // screen and come back to it for the blend.
         Opaque(r);
         r.BeginFrame(false, 1);
         r.DrawBox({0, 0, 32, 16}, 0x0000FF, 1.0f);
         r.BeginFrame(false, 2);
         r.DrawBox({0, 0, 32, 16}, 0x00FF00, 1.0f);
         r.BeginFrame(false, 0);
         r.DrawTransition(4, 0.5f);
       },
       true},
      {"a render area scaled onto the screen", {32, 32}, {16, 8}, [](TRenderer& r) { Opaque(r); End(r); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.surface, c.render);
    // A clear colour other than black makes a wrongly cleared area differ from an untouched black
    // one.
    renderer_->SetClearColor(0x204060);
    const TImage composed = Shown(c.steps, false);
    EXPECT_FALSE(renderer_->IsFrameGone());
    ExpectImagesNear(Shown(c.steps, true), composed);
    EXPECT_EQ(renderer_->IsFrameGone(), c.direct);
    // Start runs once per case, so each case is torn down here. The framework calls TearDown once
    // more at the end, which therefore has to cope with being repeated.
    TearDown();
  }
}

TEST_F(RendererDirectTest, TheTargetGetsItsStorageOnlyForAFrameThatNeedsIt) {
  // Rendering starts at half the surface's width; the Resize below makes it one to one, so that
  // the frame can go directly to the screen.
  Start({32, 8}, {16, 8});
  renderer_->SetDirectFrames(true);
  TFramebuffer* target = renderer_->GetTargetFramebuffer();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->IsValid());
  TSize render{32, 8};
  TRect viewport;
  renderer_->Resize({32, 8}, render, viewport);
  const auto frame = [this] {
    renderer_->BeginFrame(true, 0);
    renderer_->DrawBox({0, 0, 32, 8}, 0x336699, 1.0f);
    renderer_->EndFrame(false, true);
    EXPECT_EQ(ReadScreen().At(20, 4), Unpack(0x336699));
    renderer_->Present();
  };
  frame();
  EXPECT_TRUE(renderer_->IsFrameGone());
  EXPECT_FALSE(renderer_->GetTargetFramebuffer()->IsValid());
  // A game shader's pass reads the frame from the target.
  gRendererShared.passLists = {{{0, 0, 0, 1.0f, kBlendOne, kBlendZero, 1}}};
  // The same frame now needs the target, whose storage is made at this point with the resized
  // width of 32, not the 16 given to Start.
  frame();
  EXPECT_FALSE(renderer_->IsFrameGone());
  ASSERT_TRUE(renderer_->GetTargetFramebuffer()->IsValid());
  EXPECT_EQ(renderer_->GetTargetFramebuffer()->GetWidth(), 32);
}

TEST_F(RendererDirectTest, TheScriptsRebindWhatTheFrameDrawsInto) {
  Start({32, 32}, {32, 16});
  renderer_->SetDirectFrames(true);
  std::unique_ptr<TFramebuffer> own(gGraphicsSubSystem->CreateFramebuffer());
  own->Create(false, false, 8, 8);
  Opaque(*renderer_);
  // Stands for a script that binds a framebuffer of its own in mid-frame. Unless
  // BindFrameDestination leads back to the screen, the white box ends up in this 8 x 8 buffer.
  own->Bind();
  renderer_->BindFrameDestination();
  renderer_->DrawBox({0, 0, 4, 4}, 0xFFFFFF, 1.0f);
  End(*renderer_);
  // The bar above is (32 - 16) / 2 = 8 rows high, so screen row 9 is row 1 of the frame, inside
  // the white box.
  EXPECT_EQ(ReadScreen().At(1, 9), (TPixel{255, 255, 255}));
}

// Bottom row first, as the render target reads.
TPixel PixelOf(const std::vector<uint8_t>& rgba, TSize size, int x, int yFromTop) {
  // For a 32 x 16 frame, (5, 3) from the top is stored row 16 - 1 - 3 = 12, which starts the pixel
  // at byte (12 * 32 + 5) * 4 = 1556.
  const uint8_t* p = &rgba[(static_cast<size_t>(size.height - 1 - yFromTop) * size.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// The callback receives nothing but the path, so its findings go into static lists, which a test
// has to clear before use.
struct TShotLog {
  static std::vector<std::string> paths;
  static std::vector<TPixel> seen;
  static bool Shoot(const TString& path) {
    paths.push_back(ToUTF8(path));
    std::vector<uint8_t> rgba;
    TSize size;
    if (!gRenderer->ReadFrame(rgba, size)) return false;
    seen.push_back(PixelOf(rgba, size, 5, 3));
    return true;
  }
};
std::vector<std::string> TShotLog::paths;
std::vector<TPixel> TShotLog::seen;

TEST_F(RendererDirectTest, AShownFrameIsGoneAndTheNextIsKeptForTheShot) {
  Start({32, 32}, {32, 16});
  TRenderer* previous = gRenderer;
  // Shoot reads the frame through the global renderer, so it has to point at this test's own one
  // while frames are shown.
  gRenderer = renderer_.get();
  renderer_->SetDirectFrames(true);
  std::vector<uint8_t> rgba;
  TSize size;
  Opaque(*renderer_);
  End(*renderer_);
  // Not yet shown: read from the screen's render area.
  ASSERT_TRUE(renderer_->ReadFrame(rgba, size));
  EXPECT_EQ(size, TSize(32, 16));
  EXPECT_EQ(PixelOf(rgba, size, 5, 3), Unpack(0x00FF40));
  EXPECT_EQ(PixelOf(rgba, size, 20, 12), Unpack(0x0000FF));
  renderer_->Present();
  EXPECT_TRUE(renderer_->IsFrameGone());
  EXPECT_FALSE(renderer_->ReadFrame(rgba, size));

  TShotLog::paths.clear();
  TShotLog::seen.clear();
  renderer_->ShootNextFrame(TShotLog::Shoot, L"shot.png");
  // The lists must hold the same single entry after both frames, which proves that the request is
  // used up by the first.
  for (int frame = 0; frame < 2; ++frame) {
    Opaque(*renderer_);
    End(*renderer_);
    renderer_->Present();
    EXPECT_EQ(TShotLog::paths, std::vector<std::string>{"shot.png"});
    EXPECT_EQ(TShotLog::seen, std::vector<TPixel>{Unpack(0x00FF40)});
    // Only the frame of the shot went through the render target.
    EXPECT_EQ(renderer_->IsFrameGone(), frame == 1);
  }
  // The fixture owns its renderer, so leaving the global on it would let it dangle after the test.
  gRenderer = previous;
}

}  // namespace
