/*
 * Checks where the loading screen puts its pictures and how much of them progress reveals, first
 * through the positions TLoadingControl reports and then through drawn pixels. Screen builds the
 * description that Setup takes, and SetProgress, called after it, changes the source rectangle and
 * the status position. Some tests go through TGameControl instead, where StartLoadingScreen
 * creates the control and a kSignalLoadingProgress signal carries the progress. The drawing tests
 * compose the expected image with ImageMagick and allow no difference from the render target.
 */
#include "app/loading_control.h"

#include "app/engine.h"
#include "app/game_control.h"

#include "graphics/graphicssubsystem.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::ShellQuote;

// The arguments pass through a shell, so paths have to go in by ShellQuote. With rgb:- as the
// target the returned string holds raw pixel bytes. A failing command records a failure but does
// not stop the test, which goes on with whatever output there was.
std::string Convert(const std::string& arguments) {
  const auto result = testsupport::RunCommand("/usr/bin/convert " + arguments);
  EXPECT_EQ(result.exitCode, 0) << arguments;
  return result.output;
}

// The status position counts from the background's corner, not the screen's: with a 40 x 30
// background centred at (12, 9) on 64 x 48, the status picture lands at (17, 19).
TLoadingScreen Screen(const std::string& background, const std::string& status, TSize screen, bool bar) {
  TLoadingScreen description;
  description.background.GetPath() = TCharString(background.c_str());
  description.status.GetPath() = TCharString(status.c_str());
  description.statusPosition = TPoint(5, 10);
  description.statusBar = bar;
  description.screenSize = screen;
  return description;
}

class LoadingControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The expected positions rest on these sizes, 40 x 30 and 20 x 4. The fixed seeds keep the
    // random plasma the same from run to run.
    Convert("-size 40x30 -seed 3 plasma:fractal -alpha off -depth 8 " + ShellQuote(background_));
    Convert("-size 20x4 -seed 7 plasma:fractal -alpha off -depth 8 " + ShellQuote(status_));
  }

  // Must stay declared before the two paths, because members are initialised in declaration order
  // and both paths are made from it.
  testsupport::TempDir dir_;
  const std::string background_ = dir_.File("back.png");
  const std::string status_ = dir_.File("status.png");
};

TEST_F(LoadingControlTest, ScreenIsCentredWithShiftsThatRoundDown) {
  struct Case {
    TSize screen;
    TPoint background;
  };
  // The shift is half the difference in size, rounded towards minus infinity. A screen of 65
  // leaves 25 and gives 12; a screen of 33 x 27 is smaller than the picture, leaves -7 and -3, and
  // gives -4 and -2, where plain integer division would give -3 and -1.
  const Case cases[] = {{{40, 30}, {0, 0}}, {{64, 48}, {12, 9}}, {{65, 49}, {12, 9}}, {{33, 27}, {-4, -2}}};
  for (const Case& c : cases) {
    TLoadingControl control;
    control.Setup(Screen(background_, status_, c.screen, true), nullptr);
    EXPECT_EQ(control.GetBackgroundPosition(), c.background) << c.screen.width;
    EXPECT_EQ(control.GetStatusPosition(), TPoint(c.background.x + 5, c.background.y + 10));
  }
}

// A bar shows the first 20 * done / total pixels and stays in place: 1 of 3 gives 6, rounded down.
// A cover loses that many pixels and moves right by them, so its right edge stays at 37: at 5 of
// 10 it is 10 wide at x 27. A total of zero or less counts as no progress, which leaves the bar
// empty and the cover whole.
TEST_F(LoadingControlTest, ProgressSetsTheVisiblePartOfBarAndCover) {
  struct Case {
    bool bar;
    int done, total;
    int sourceWidth, statusX;
  };
  // The bar sits at (17, 19) on a 64 x 48 screen; the status picture is 20 wide.
  const Case cases[] = {
      {true, 0, 10, 0, 17},    {true, 5, 10, 10, 17},   {true, 10, 10, 20, 17},  {true, 1, 3, 6, 17},
      {false, 0, 10, 20, 17},  {false, 5, 10, 10, 27},  {false, 10, 10, 0, 37},
      // Out of range and without a total: nothing runs past the picture or divides by zero.
      {true, 15, 10, 20, 17},  {true, -3, 10, 0, 17},   {true, 12, 0, 0, 17},    {false, 4, 0, 20, 17},
      {true, 12, -1, 0, 17},
  };
  for (const Case& c : cases) {
    TLoadingControl control;
    control.Setup(Screen(background_, status_, {64, 48}, c.bar), nullptr);
    control.SetProgress(c.done, c.total);
    SCOPED_TRACE(std::to_string(c.bar) + " " + std::to_string(c.done) + "/" + std::to_string(c.total));
    EXPECT_EQ(control.GetSourceRect(), TRect(0, 0, c.sourceWidth, 4));
    EXPECT_EQ(control.GetStatusPosition(), TPoint(c.statusX, 19));
  }
}

TEST_F(LoadingControlTest, MissingPicturesCountAsEmpty) {
  TLoadingControl control;
  control.Setup(Screen(dir_.File("none.png"), "", {64, 48}, true), nullptr);
  // A picture of size zero is centred too, so its corner falls on the middle of the screen: 64 / 2
  // and 48 / 2.
  EXPECT_EQ(control.GetBackgroundPosition(), TPoint(32, 24));
  control.SetProgress(5, 10);
  EXPECT_EQ(control.GetSourceRect(), TRect(0, 0, 0, 0));
  control.Paint();  // no renderer, no pictures: nothing to do
}

TEST_F(LoadingControlTest, TheMasterControlStartsItOnItsScreenUntilLoadingIsOver) {
  TEngine engine;
  TGameControl control{engine};
  control.SetScreenSize(TSize(64, 48));
  // The description goes in with a screen size of 0 x 0; StartLoadingScreen fills in the control's
  // own size, which the centred position below depends on.
  control.SetLoadingScreen(Screen(background_, status_, {0, 0}, true));
  control.StartLoadingScreen();
  EXPECT_EQ(control.GetLoadingScreen().screenSize, TSize(64, 48));
  ASSERT_NE(control.GetLoadingControl(), nullptr);
  EXPECT_EQ(control.GetLoadingControl()->GetBackgroundPosition(), TPoint(12, 9));
  TSignalMessage progress, result;
  progress.code = kSignalLoadingProgress;
  // value1 is the amount done and value2 the total, so 3 of 4 shows 20 * 3 / 4 = 15 pixels of the
  // bar.
  progress.value1 = 3;
  progress.value2 = 4;
  control.HandleSignal(progress, result);
  EXPECT_EQ(control.GetLoadingControl()->GetSourceRect().width, 15);
  control.DeleteLoadingControl();
  // Once the loading control has been deleted, starting again does not bring it back: the pointer
  // stays null.
  control.StartLoadingScreen();
  EXPECT_EQ(control.GetLoadingControl(), nullptr);
}

class LoadingControlDrawTest : public RendererTest {
protected:
  // A window that failed to get its renderer leaves its back end behind; Start sets its own.
  void SetUp() override {
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
  }
  void TearDown() override {
    // gRenderer only borrows what renderer_ owns, so it is cleared before the base fixture's
    // teardown to leave no pointer to a renderer that may be gone.
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  // Opens and closes the frame itself, because Paint is called here without a game control around
  // it. The pixels are read before EndFrame.
  TImage Painted(TLoadingControl& control) {
    renderer_->BeginFrame(true, 0);
    control.Paint();
    TImage image = Target();
    renderer_->EndFrame(false, false);
    return image;
  }
  // The render target as the last frame left it.
  TImage Target() {
    TFramebuffer* target = renderer_->GetTargetFramebuffer();
    std::string bottomUp(static_cast<size_t>(target->GetWidth()) * target->GetHeight() * 4, '\0');
    target->ReadPixels(bottomUp.data());
    TImage image(render_.width, render_.height);
    // ReadPixels delivers the bottom row first, so the rows are turned over: with a height of 48,
    // image row 0 comes from row 47 of the buffer. The buffer has four bytes a pixel and rows as
    // wide as the target; the fourth byte is left out.
    for (int y = 0; y < render_.height; ++y)
      for (int x = 0; x < render_.width; ++x)
        for (int c = 0; c < 3; ++c)
          image.At(x, y)[c] = static_cast<uint8_t>(
              bottomUp[(static_cast<size_t>(render_.height - 1 - y) * target->GetWidth() + x) * 4 + c]);
    return image;
  }

  testsupport::TempDir dir_;
};

TEST_F(LoadingControlDrawTest, BarAndCoverDrawAsImageMagickComposesThem) {
  Start({64, 48}, {64, 48});
  gRenderer = renderer_.get();
  const std::string background = dir_.File("back.png"), status = dir_.File("status.png");
  Convert("-size 40x30 -seed 3 plasma:fractal -alpha off -depth 8 " + ShellQuote(background));
  Convert("-size 20x4 -seed 7 plasma:fractal -alpha off -depth 8 " + ShellQuote(status));
  struct Case {
    // Both kinds show the left part of the picture, so the crop below starts at column 0 for the
    // cover as well. A half-done cover is therefore columns 0 to 9 drawn at x 27, not columns 10
    // to 19.
    bool bar;
    int done;
    int width, x;  // of the status picture's left part that shows, and where
  };
  const Case cases[] = {{true, 0, 0, 17},  {true, 50, 10, 17},  {true, 100, 20, 17},
                        {false, 0, 20, 17}, {false, 50, 10, 27}, {false, 100, 0, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bar ? "bar " : "cover ") + std::to_string(c.done) + "%");
    TLoadingControl control;
    control.Setup(Screen(background, status, {64, 48}, c.bar), nullptr);
    control.SetProgress(c.done, 100);
    std::string compose = "-size 64x48 xc:black " + ShellQuote(background) + " -geometry +12+9 -composite ";
    // A part of width 0 has to be skipped, because ImageMagick takes a crop width of 0 as the full
    // width. The +repage drops the canvas offset a crop leaves behind.
    if (c.width > 0)
      compose += "\\( " + ShellQuote(status) + " -crop " + std::to_string(c.width) + "x4+0+0 +repage \\) -geometry +" +
                 std::to_string(c.x) + "+19 -composite ";
    const std::string rgb = Convert(compose + "-depth 8 rgb:-");
    // Three bytes a pixel and no header. The assertion stops the test before the loop below could
    // index past a shorter output.
    ASSERT_EQ(rgb.size(), 64u * 48 * 3);
    TImage expected(64, 48);
    for (size_t i = 0; i < expected.pixels.size(); ++i)
      for (int k = 0; k < 3; ++k) expected.pixels[i][k] = static_cast<uint8_t>(rgb[i * 3 + k]);
    ExpectImagesNear(Painted(control), expected, 0);
  }
}

// No BeginFrame, Paint or EndFrame is called here: HandleSignal has to draw the frame by itself,
// and Target reads what it left. The background is as large as the screen, so its shift is zero
// and the bar starts at (5, 10). One of four shows 5 of its 20 columns, x 5 to 9, since the ends
// of an ImageMagick rectangle are inclusive.
TEST_F(LoadingControlDrawTest, AProgressSignalDrawsAWholeFrameOfTheLoadingScreen) {
  Start({64, 48}, {64, 48});
  gRenderer = renderer_.get();
  const std::string background = dir_.File("back.png"), status = dir_.File("status.png");
  Convert("-size 64x48 xc:'#204060' " + ShellQuote(background));
  Convert("-size 20x4 xc:'#ff8000' " + ShellQuote(status));
  TEngine engine;
  TGameControl control{engine};
  control.SetScreenSize(TSize(64, 48));
  control.SetLoadingScreen(Screen(background, status, {0, 0}, true));
  control.StartLoadingScreen();
  TSignalMessage progress, result;
  progress.code = kSignalLoadingProgress;
  progress.value1 = 1;
  progress.value2 = 4;
  control.HandleSignal(progress, result);
  // A quarter of the bar at the status sprite's own position over the whole background.
  const std::string rgb = Convert("-size 64x48 xc:'#204060' -fill '#ff8000' -draw 'rectangle 5,10 9,13' -depth 8 rgb:-");
  TImage expected(64, 48);
  for (size_t i = 0; i < expected.pixels.size(); ++i)
    for (int k = 0; k < 3; ++k) expected.pixels[i][k] = static_cast<uint8_t>(rgb[i * 3 + k]);
  ExpectImagesNear(Target(), expected, 0);
}

}  // namespace
