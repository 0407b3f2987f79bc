// The renderer's set-up: fitting the game into the surface, back ends that cannot run, the
// projection's conventions, the shared buffers and the window.
#include "graphics/gles/glsubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/startupservices.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/log_capture.h"

#include <SDL.h>

#include <set>

namespace {

using testsupport::TLogCapture;

// Exercises the renderer's start, resizing and shared resources, judging them by its getters, by
// the screen and by captured log text. The fixture tests let Start build a working renderer and
// then change sizes, targets or the window on it. The two tests without a fixture place a back end
// in the global gGraphicsSubSystem themselves, so they also have to see that it is null again at
// their end. Resize is the centre of most size checks: it takes the surface size, rewrites the
// render size it is given and fills in the viewport.
size_t Count(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

TEST_F(RendererTest, ResizeFitsTheRenderSizeIntoTheSurface) {
  struct Case {
    TSize surface, render;
    bool unlocked;
    TSize fittedRender;
    TRect viewport;
  };
  // With the ratio locked, the smaller of the two scales wins: 1280 x 720 on 1024 x 768 scales by
  // 0.8 to 1024 x 576, leaving (768 - 576) / 2 = 96 rows above. Unlocked, the render size grows in
  // one direction to the surface's ratio and the viewport fills the surface: 720 becomes 1280 *
  // 768 / 1024 = 960. Fractions are dropped, as in 768 * 1280 / 720 = 1365.33, which gives 1365.
  const Case cases[] = {
      {{1024, 768}, {1280, 720}, false, {1280, 720}, {0, 96, 1024, 576}},
      {{1024, 768}, {1280, 720}, true, {1280, 960}, {0, 0, 1024, 768}},
      {{1280, 720}, {1024, 768}, false, {1024, 768}, {160, 0, 960, 720}},
      {{1280, 720}, {1024, 768}, true, {1365, 768}, {0, 0, 1280, 720}},
      {{1001, 700}, {640, 480}, false, {640, 480}, {34, 0, 933, 700}},
      {{800, 600}, {640, 480}, false, {640, 480}, {0, 0, 800, 600}},
  };
  Start({16, 16}, {16, 16});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.surface.width << "x" << c.surface.height << " unlocked " << c.unlocked);
    gRendererShared.aspectRatioUnlocked = c.unlocked;
    // Resize changes its render argument in place, so it gets a copy and the table's value stays
    // as it was.
    TSize render = c.render;
    TRect viewport;
    renderer_->Resize(c.surface, render, viewport);
    EXPECT_EQ(render, c.fittedRender);
    EXPECT_EQ(viewport, c.viewport);
    EXPECT_EQ(renderer_->GetViewport(), c.viewport);
    EXPECT_EQ(gGraphicsSubSystem->surfaceWidth, c.surface.width);
    // The framebuffer follows the fitted render size, not the surface: in the second case it is
    // 1280 x 960 although the window has 1024 x 768.
    EXPECT_EQ(renderer_->GetTargetFramebuffer()->GetWidth(), c.fittedRender.width);
    EXPECT_EQ(renderer_->GetTargetFramebuffer()->GetHeight(), c.fittedRender.height);
  }
}

TEST_F(RendererTest, AZeroSizedSurfaceLeavesTheTargetAsItWas) {
  Start({16, 16}, {16, 8});
  TLogCapture log;
  TSize render{16, 8};
  TRect viewport;
  renderer_->Resize({0, 0}, render, viewport);
  // The renderer's own state is checked, not the local viewport. It still holds the rectangle from
  // Start, with (16 - 8) / 2 = 4 rows above the picture.
  EXPECT_EQ(renderer_->GetViewport(), TRect(0, 4, 16, 8));
  EXPECT_EQ(renderer_->GetSurfaceWidth(), 16);
  EXPECT_NE(log.Bytes().find("ignored"), std::string::npos);
}

TEST_F(RendererTest, ADeletedTargetFramebufferIsMadeAgainByTheNextResize) {
  Start({16, 16}, {16, 8});
  {
    TLogCapture log;
    // Selecting a target that does not exist must log and carry on, not index past the list.
    renderer_->SetCurrentTarget(1);
    EXPECT_NE(log.Bytes().find("There is no render target 1."), std::string::npos);
  }
  renderer_->DeleteTargetFramebuffer();
  EXPECT_EQ(renderer_->GetTargetFramebuffer(), nullptr);
  TSize render{16, 8};
  TRect viewport;
  // The sizes equal those given to Start, so a Resize that returned early for unchanged sizes
  // would leave the framebuffer missing.
  renderer_->Resize({16, 16}, render, viewport);
  ASSERT_NE(renderer_->GetTargetFramebuffer(), nullptr);
  EXPECT_TRUE(renderer_->GetTargetFramebuffer()->IsValid());
  EXPECT_EQ(renderer_->GetTargetFramebuffer()->GetWidth(), 16);
}

TEST_F(RendererTest, AWideGameOnATallerSurfaceIsCentredBetweenBars) {
  Start({1024, 768}, {1280, 720});
  ASSERT_EQ(viewport_, TRect(0, 96, 1024, 576));
  renderer_->SetClearColor(0x302010);
  renderer_->BeginFrame(true, 0);
  renderer_->DrawBox({0, 0, 1280, 360}, 0x0000FF, 1);
  renderer_->DrawBox({0, 360, 1280, 360}, 0xFF8000, 1);
  renderer_->EndFrame(false, true);
  TImage expected(1024, 768, Unpack(0x302010));
  // The boxes meet at render row 360, which scales by 0.8 to 288 and lands on screen row 96 + 288
  // = 384. Rows 0 to 95 and 672 to 767 are bars in the clear colour.
  for (int y = 96; y < 672; ++y)
    for (int x = 0; x < 1024; ++x) expected.At(x, y) = Unpack(y < 384 ? 0x0000FF : 0xFF8000);
  ExpectImagesNear(ReadScreen(), expected, 0);
}

TEST_F(RendererTest, ARenderSizeBeyondTheLargestTextureWarnsOnceAndKeepsTheFramebuffer) {
  Start({16, 16}, {16, 16});
  // One pixel past the limit the driver reports, so the test holds for whatever size the machine
  // supports.
  const int tooWide = renderer_->GetMaxTextureSize() + 1;
  TLogCapture log;
  for (int call = 0; call < 2; ++call) {
    TSize render{tooWide, 16};
    TRect viewport;
    renderer_->Resize({16, 16}, render, viewport);
  }
  // Both calls fail alike but the message may appear once, as resizing can happen many times in a
  // row. The framebuffer keeps its 16 pixels rather than being lost.
  EXPECT_EQ(Count(log.Bytes(), "is too low for widescreen support"), 1u);
  EXPECT_EQ(renderer_->GetTargetFramebuffer()->GetWidth(), 16);
}

TEST(RendererSetUpTest, ABackEndThatCannotRunFailsInitWithoutDrawing) {
  struct Case {
    const char* name;
    bool withBackEnd;
    const char* message;
  };
  const Case cases[] = {
      {"no back end", false, "There is no graphics back end."},
      {"no context", true, "no current OpenGL ES context"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLogCapture log;
    // The back end is allocated here and not deleted by the test; once the renderer is gone, the
    // global pointer must be null.
    gGraphicsSubSystem = c.withBackEnd ? new TGraphicsSubSystemGL(nullptr) : nullptr;
    {
      // The renderer lives in an inner block so that its destructor has run before the pointer and
      // the log are checked.
      TRenderer renderer(false, false, false, false, {640, 480});
      TSize render{640, 480};
      TRect viewport;
      EXPECT_FALSE(renderer.Init({640, 480}, render, viewport));
      // A frame on a renderer that never started draws nothing and does not crash.
      renderer.BeginFrame(true, 1);
      renderer.DrawTransition(4, 0.5f);
      renderer.EndFrame(true, true);
      EXPECT_EQ(renderer.NextVertexBuffer(), nullptr);
    }
    EXPECT_EQ(gGraphicsSubSystem, nullptr);
    const std::string text = log.Bytes();
    EXPECT_NE(text.find(c.message), std::string::npos);
    EXPECT_NE(text.find("The graphics interface could not be initialised."), std::string::npos);
    // The start message must be absent, which shows that Init gave up before reporting any
    // progress.
    EXPECT_EQ(text.find("Initializing graphics interface"), std::string::npos);
  }
  // No fixture cleans up after this test, so the shared settings are put back to their defaults
  // for the next one.
  gRendererShared = TRendererShared();
}

TEST(RendererSetUpTest, OrthoMatrixFollowsTheBackEndsConventions) {
  struct Case {
    const char* name;
    bool halfPixel, flip;
    float topLeft[2], bottomRight[2];  // clip positions of (0, 0) and (width, height)
  };
  // The half-pixel convention moves both corners by -0.5 in x and y, so (-1, 1) becomes (-1.5,
  // 0.5). The flip negates y alone and has no effect when the half-pixel offset is on as well.
  const Case cases[] = {
      {"plain", false, false, {-1, 1}, {1, -1}},
      {"half pixel", true, false, {-1.5f, 0.5f}, {0.5f, -1.5f}},
      {"flipped", false, true, {-1, -1}, {1, 1}},
      {"half pixel wins", true, true, {-1.5f, 0.5f}, {0.5f, -1.5f}},
  };
  TGraphicsSubSystemGL backEnd(nullptr);
  gGraphicsSubSystem = &backEnd;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backEnd.halfPixelOffset = c.halfPixel;
    backEnd.flipClipY = c.flip;
    // Bottom is 100 and top is 0, so y grows downwards as in the drawing calls: without a flip, y
    // = 0 maps to 1 and y = 100 to -1. Depth passes through unchanged.
    const TMatrix4 p = OrthoMatrix(0, 200, 100, 0);
    const TVector4 a = p * TVector4{0, 0, 0.25f, 1}, b = p * TVector4{200, 100, 0.25f, 1};
    EXPECT_FLOAT_EQ(a.x, c.topLeft[0]);
    EXPECT_FLOAT_EQ(a.y, c.topLeft[1]);
    EXPECT_FLOAT_EQ(b.x, c.bottomRight[0]);
    EXPECT_FLOAT_EQ(b.y, c.bottomRight[1]);
    EXPECT_FLOAT_EQ(a.z, 0.25f);
  }
  // The back end is a local object, so the global must let go of it before it is destroyed.
  gGraphicsSubSystem = nullptr;
}

TEST_F(RendererTest, TheVertexRingHandsOutEveryBufferOnceBeforeTheFirstAgain) {
  Start({16, 16}, {16, 16});
  TBuffer* first = renderer_->NextVertexBuffer();
  std::set<TBuffer*> seen{first};
  // A buffer handed out twice within one round would leave the set smaller than the ring. Early
  // reuse matters because the GPU may still be reading the buffer for a queued draw.
  for (int i = 1; i < kVertexRingSize; ++i) seen.insert(renderer_->NextVertexBuffer());
  EXPECT_EQ(seen.size(), size_t(kVertexRingSize));
  EXPECT_EQ(renderer_->NextVertexBuffer(), first);
}

TEST_F(RendererTest, AFrameIntoAnExtraBufferRaisesTheCountAndCreatesThemAtTheTargetSize) {
  Start({32, 32}, {24, 12});
  renderer_->BeginFrame(true, 3);
  EXPECT_EQ(gRendererShared.extraBufferCount, 3);
  // All eight buffer objects can be asked for, but those past the requested third stay invalid
  // until something needs them. The valid ones have the render target's width of 24, not the
  // surface's 32.
  for (int k = 1; k <= kExtraRenderBuffers; ++k) {
    SCOPED_TRACE(k);
    TFramebuffer* buffer = renderer_->GetExtraRenderBuffer(k);
    EXPECT_EQ(buffer->IsValid(), k <= 3);
    if (k <= 3) {
      EXPECT_EQ(buffer->GetWidth(), 24);
    }
  }
  // A target beyond the eight buffers draws into the render target instead of past the list.
  TLogCapture log;
  renderer_->BeginFrame(true, 9);
  EXPECT_EQ(gRendererShared.extraBufferCount, 3);
  EXPECT_NE(log.Bytes().find("no extra render buffer 9"), std::string::npos);
  renderer_->EndFrame(true, true);
}

TEST_F(RendererTest, TheWindowKeepsItsWindowedSizeWhileFullscreen) {
  Start({64, 48}, {64, 48});
  MainWindow = context_->Window();
  EXPECT_TRUE(renderer_->SetWindowSize(80, 60));
  int width = 0, height = 0;
  SDL_GetWindowSize(MainWindow, &width, &height);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(renderer_->GetWindowSize(), TSize(80, 60));
  renderer_->ToggleFullscreen();
  // Whether fullscreen is granted depends on the system the test runs on, so this part is checked
  // only where the switch took effect.
  if (renderer_->IsWindowFullscreen()) {
    // The call reports success while fullscreen, yet the remembered windowed size stays 80 x 60.
    EXPECT_TRUE(renderer_->SetWindowSize(100, 70));
    EXPECT_EQ(renderer_->GetWindowSize(), TSize(80, 60));
    renderer_->ToggleFullscreen();
    EXPECT_FALSE(renderer_->IsWindowFullscreen());
  }
  // The window belongs to the test's context, so the global is cleared before it can outlive the
  // window.
  MainWindow = nullptr;
}

}  // namespace
