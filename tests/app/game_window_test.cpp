/*
 * Opens hidden SDL windows and checks which graphics back end ends up behind them, what gets
 * logged and how the game is fitted into the drawable. A test that needs a working window first
 * assigns gRenderer and then calls OpenGameWindow, which fails when no renderer is there.
 * Renderer, back end and window are all reached through globals, so the fixture's destructor has
 * to take them down before the next test. The error box test at the end stands apart from this and
 * uses no fixture.
 */
#include "app/engine.h"
#include "app/frame_pump.h"
#include "app/game_window.h"
#include "base/log.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "tests/graphics/gles/glcontext.h"
#include "platform/metal/recording.h"
#include "tests/support/log_capture.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

class GameWindow : public testing::Test {
protected:
  GameWindow() : driverKeeper_(1, 1) {
    engine_.windowFlags = SDL_WINDOW_HIDDEN;
    // Tests look for lines in the log and also for their absence, so no message may be held back
    // by a lower level.
    SetLogLevel(kLogMax);
  }
  // The renderer goes before the back end it draws on, and the window goes last. Both pointers are
  // nulled because the test without a renderer relies on finding none, and because a stale back
  // end would be deleted twice.
  ~GameWindow() override {
    delete gRenderer;
    gRenderer = nullptr;
    // The window makes its back end even when the renderer then fails.
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
    CloseGameWindow(engine_);
  }

  TEngine engine_;
  TGLTestContext driverKeeper_;  // keeps Mesa loaded, so the leak checker sees only our leaks
  testsupport::TLogCapture log_;
};

// The sizes of the config behind the context that is current now, as EGL reports them.
std::string EGLContextLine() {
  EGLDisplay display = eglGetCurrentDisplay();
  EGLContext context = eglGetCurrentContext();
  EGLint id = 0;
  // Without a current context the query fails. The text returned instead occurs in no expected log
  // line, so the caller's search fails and prints the reason.
  if (!eglQueryContext(display, context, EGL_CONFIG_ID, &id)) return "no EGL context";
  // A context reveals only the id of its config. When EGL_CONFIG_ID is given, eglChooseConfig
  // ignores other criteria and returns that one config, whose sizes can then be read.
  EGLint want[] = {EGL_CONFIG_ID, id, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(display, want, &config, 1, &count) || count != 1) return "no EGL config";
  EGLint r, g, b, a, depth;
  eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
  eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
  eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
  eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &a);
  eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
  char line[128];
  // Callers search the log for this exact text, so wording, order and spacing must match the line
  // that the window code logs.
  snprintf(line, sizeof line, "red, green, blue, alpha, depth size: <%d, %d, %d, %d, %d>", r, g, b, a, depth);
  return line;
}

TEST_F(GameWindow, OpensTheContextTheRendererDrawsOnAndLogsWhatEGLReports) {
  ASSERT_TRUE(driverKeeper_.Error().empty()) << driverKeeper_.Error();
  gRenderer = new TRenderer(false, false, false, false, TSize(320, 200));
  TSize windowSize(320, 200);
  ASSERT_TRUE(OpenGameWindow(engine_, L"Game", windowSize, TSize(640, 400), 100)) << log_.Bytes();
  EXPECT_NE(MainWindow, nullptr);
  EXPECT_EQ(windowSize, TSize(320, 200));
  EXPECT_EQ(engine_.displayScale, 1.0f);
  // Window and game are both 8:5, so the 640 by 400 game is scaled by 0.5 and fills the window
  // without bars.
  EXPECT_EQ(engine_.startup.viewport, TRect(0, 0, 320, 200));
  std::string expected = EGLContextLine();
  EXPECT_NE(log_.Bytes().find(expected), std::string::npos) << expected << "\n" << log_.Bytes();
  EXPECT_EQ(log_.Bytes().find("brightness"), std::string::npos);
  gRenderer->BeginFrame(true, 0);
  gRenderer->EndFrame(true, true);
}

// Start-up makes the Metal back end first. Here the OS release is the Linux kernel's, below
// Darwin 18, so its Init refuses and OpenGL ES takes over without a message of its own.
TEST_F(GameWindow, TheMetalBackEndCannotStartOnThisSystemSoTheWindowRunsOnOpenGLES) {
  ASSERT_TRUE(driverKeeper_.Error().empty()) << driverKeeper_.Error();
  // Empties the recording, so that calls made by an earlier test cannot turn up in TakeRecording()
  // below.
  mtl::ResetStandIn();
  // OpenGameWindow has to replace this object. The test keeps no pointer of its own and afterwards
  // asks the global for its dynamic type.
  gGraphicsSubSystem = new TGraphicsSubSystemMetal();
  gRenderer = new TRenderer(false, false, false, false, TSize(320, 200));
  TSize windowSize(320, 200);
  ASSERT_TRUE(OpenGameWindow(engine_, L"Game", windowSize, TSize(640, 400), 100)) << log_.Bytes();
  EXPECT_NE(dynamic_cast<TGraphicsSubSystemGL*>(gGraphicsSubSystem), nullptr);
  EXPECT_EQ(windowSize, TSize(320, 200));
  EXPECT_NE(SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_OPENGL, 0u);
  EXPECT_EQ(mtl::TakeRecording(), "");  // no view, device or queue was made
  EXPECT_NE(log_.Bytes().find(EGLContextLine()), std::string::npos) << log_.Bytes();
  EXPECT_EQ(log_.Bytes().find("Metal"), std::string::npos) << log_.Bytes();
  gRenderer->BeginFrame(true, 0);
  gRenderer->EndFrame(true, true);
}

TEST_F(GameWindow, AResizedWindowRefitsTheGameIntoTheNewDrawable) {
  ASSERT_TRUE(driverKeeper_.Error().empty()) << driverKeeper_.Error();
  gRenderer = new TRenderer(false, false, true, false, TSize(320, 200));
  TSize windowSize(320, 200);
  // HandleFrameEvent receives just the engine and the event, so the game size for the refit is
  // stored in the engine.
  engine_.startup.gameSize = TSize(640, 400);
  ASSERT_TRUE(OpenGameWindow(engine_, L"Game", windowSize, engine_.startup.gameSize, 100)) << log_.Bytes();
  SDL_SetWindowSize(MainWindow, 800, 400);
  // Handed over directly instead of through SDL's queue. The event's own size fields stay 0, so
  // the 800 by 400 expected below has to be read from the window.
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  HandleFrameEvent(engine_, resized);
  EXPECT_EQ(engine_.startup.windowSize, TSize(800, 400));
  EXPECT_EQ(gRenderer->GetSurfaceWidth(), 800);
  // The scale is the smaller of 800 / 640 = 1.25 and 400 / 400 = 1, so the game stays 640 wide and
  // (800 - 640) / 2 = 80 is left on each side. The last two numbers are width and height, not the
  // right and bottom edges.
  EXPECT_EQ(engine_.startup.viewport, TRect(80, 0, 640, 400));  // bars left and right
}

// gRenderer is null here, since each fixture leaves it so. A back end is made all the same, and
// the destructor frees it.
TEST_F(GameWindow, WithoutARendererTheWindowFailsWithTheDriverHint) {
  TSize windowSize(320, 200);
  EXPECT_FALSE(OpenGameWindow(engine_, L"Game", windowSize, TSize(320, 200), 100));
  EXPECT_NE(log_.Bytes().find("problem with initialization of graphics interface"), std::string::npos);
  EXPECT_NE(log_.Bytes().find("Make sure graphics driver is up-to-date."), std::string::npos);
}

TEST(ErrorMessageBox, WithoutAScreenTheTextGoesToStandardError) {
  testing::internal::CaptureStderr();
  ShowErrorMessageBox(L"Init failed", L"Init failed, could not load game.\nFor more info view messages.log.");
  // Title and text are joined by a colon on one line, and a line feed is added after the text.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Init failed: Init failed, could not load game.\nFor more info view messages.log.\n");
}

}  // namespace
