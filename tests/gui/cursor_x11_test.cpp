// The pointer through SDL on a real X server (xvfb-run): one system cursor per kind, made
// once, and the pointer hidden while a picture stands in for it. Skipped without a display.
#include "tests/gui/gui_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class RealCursor : public GuiTest {
protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    videoStarted_ = true;
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) GTEST_SKIP() << "no X server";
    window_ = SDL_CreateWindow("cursor", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    GuiTest::SetUp();
    target = AddProbe<LeafProbe>(*root, "T", {0, 0, 100, 100});
    Send(kEventMouseMove, 10, 10);
  }
  void TearDown() override {
    GuiTest::TearDown();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Cursor* Shown(int32_t kind) {
    target->SetCursorKind(kind);
    root->Draw();
    return SDL_GetCursor();
  }

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  LeafProbe* target = nullptr;
};

TEST_F(RealCursor, EachKindGetsItsSystemCursorMadeOnce) {
  SDL_Cursor* ibeam = Shown(kCursorIBeam);
  SDL_Cursor* hand = Shown(kCursorHand);
  EXPECT_NE(ibeam, nullptr);
  EXPECT_NE(ibeam, hand);
  EXPECT_EQ(Shown(kCursorIBeam), ibeam);
  EXPECT_EQ(Shown(kCursorHand), hand);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(RealCursor, APictureHidesThePointerUntilAnotherKindComes) {
  CustomCursor picture;
  target->SetCursor(&picture);
  root->Draw();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  Shown(kCursorArrow);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
