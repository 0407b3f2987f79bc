// The widgets drawn on OpenGL ES: text caches reused between frames and rebuilt once after a
// skin reload, and the pictures of bitmaps in their enabled and disabled looks.
#include "assets/pictures/pictureio.h"
#include "data/sprite.h"
#include "gui/base_container.h"
#include "gui/widgets/bitmap.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/cached_lines.h"
#include "tests/gui/widgets/draw_fixture.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "tests/support/test_paths.h"

#include <map>

namespace {

TEST_F(WidgetsDrawTest, TextCachesAreReusedAndRebuiltOnceAfterASkinReload) {
  auto* label = Add(new Label("first line\nsecond line"), {0, 0, 200, 40});
  auto* button = Add(new Button("Button"), {0, 50, 100, 30});
  auto* option = Add(new RadioButton("Option"), {0, 90, 100, 20});
  auto* status = Add(new StatusBar, {0, 120, 200, 20});
  status->SetText("Status");
  // The label's line caches are there only after a first draw, so their addresses can't be taken
  // earlier.
  DrawRoot();
  ASSERT_EQ(label->lineCaches.size(), 2u);
  // Holds addresses of the widgets' own caches. They stay valid only while the label keeps the
  // same cache objects, so a skin reload has to rebuild these in place rather than replace them.
  const std::map<std::string, const TextCache*> caches = {{"label line 1", label->lineCaches[0].get()},
            {"label line 2", label->lineCaches[1].get()},
            {"button", &button->captionCache},
            {"option", &option->captionCache},
            {"status", &status->statusCache}};
  for (int frame = 0; frame < 3; ++frame) DrawRoot();
  for (const auto& [name, cache] : caches) EXPECT_EQ(cache->GetBuildCount(), 1) << name << ": steady frames reuse it";

  InvalidateAllTextCaches();
  // Three frames, but one build: the first draw after the reload rebuilds each cache and the other
  // two reuse it, so the count goes from 1 to 2 and not to 4.
  for (int frame = 0; frame < 3; ++frame) DrawRoot();
  for (const auto& [name, cache] : caches) EXPECT_EQ(cache->GetBuildCount(), 2) << name << ": rebuilt once";

  // A new caption makes only its own cache stale: the button's count goes to 3 while the option's
  // stays at 2.
  button->SetText("Other");
  DrawRoot();
  EXPECT_EQ(button->captionCache.GetBuildCount(), 3);
  EXPECT_EQ(option->captionCache.GetBuildCount(), 2);
}

class BitmapDrawTest : public WidgetsDrawTest {
protected:
  const std::string icon_ = testsupport::SourceDir() + "/tests/gui/widgets/fixtures/icon.png";
  /// The quadrants of the icon: red, green, blue and yellow, 12 pixels each.
  static constexpr TPixel kQuadrants[4] = {{224, 48, 48}, {48, 192, 48}, {48, 80, 224}, {240, 208, 32}};
  // Samples 3 pixels inside the corner of a quadrant, away from edges where neighbouring colours
  // could blend. The remainder picks the column and the quotient the row: quadrant 2, the blue
  // one, is read at (3, 15) from the picture's corner.
  static TPixel At(const TImage& image, const Bitmap& bitmap, int quadrant) {
    const int x = static_cast<int>(bitmap.bounds.x + bitmap.paddingLeft) + 3 + 12 * (quadrant % 2);
    const int y = static_cast<int>(bitmap.bounds.y + bitmap.paddingTop) + 3 + 12 * (quadrant / 2);
    return image.At(x, y);
  }
};

TEST_F(BitmapDrawTest, AnEnabledBitmapShowsItsPicture) {
  auto* bitmap = Add(new Bitmap(icon_, ""), {10, 10, 40, 40});
  EXPECT_EQ(bitmap->GetWidth(), 24);
  // The minimum size follows the picture, two quadrants of 12 pixels, and not the 40 pixels of the
  // bounds.
  EXPECT_EQ(bitmap->minSize.width, 24 + bitmap->HorizontalPadding());
  const TImage image = DrawRoot();
  for (int q = 0; q < 4; ++q) {
    const TPixel pixel = At(image, *bitmap, q);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], kQuadrants[q][c], 2) << "quadrant " << q;
  }
}

TEST_F(BitmapDrawTest, ADisabledBitmapWithoutItsOwnPictureIsGreyAtHalfOpacity) {
  auto* bitmap = Add(new Bitmap(icon_, ""), {10, 10, 40, 40});
  bitmap->Disable();
  const TImage image = DrawRoot();
  for (int q = 0; q < 4; ++q) {
    const TPixel pixel = At(image, *bitmap, q);
    const TPixel& colour = kQuadrants[q];
    // The grey is the mean of the channels. For the red quadrant that is (224 + 48 + 48) / 3 =
    // 106, so the drawn value has to lie between 26 and 96; half opacity over black gives about
    // 53.
    const int grey = (colour[0] + colour[1] + colour[2]) / 3;
    EXPECT_NEAR(pixel[0], pixel[1], 1) << "quadrant " << q;
    EXPECT_NEAR(pixel[1], pixel[2], 1) << "quadrant " << q;
    // Over black, half opacity leaves less than the full grey and clearly more than nothing.
    EXPECT_LT(pixel[0], grey - 10) << "quadrant " << q;
    EXPECT_GT(pixel[0], grey / 4) << "quadrant " << q;
  }
}

TEST_F(BitmapDrawTest, ADisabledBitmapPrefersItsDisabledPicture) {
  const std::string missing = "/nonexistent/disabled.png";
  // The same file serves as the normal and the disabled picture, so unchanged colours prove that a
  // disabled picture of its own is drawn without grey or fading.
  auto* own = Add(new Bitmap(icon_, icon_), {10, 10, 40, 40});
  own->Disable();
  auto* fallback = Add(new Bitmap(icon_, missing), {60, 10, 40, 40});
  fallback->Disable();
  const TImage image = DrawRoot();
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(At(image, *own, 0)[c], kQuadrants[0][c], 2);
  const TPixel grey = At(image, *fallback, 0);
  EXPECT_NEAR(grey[0], grey[1], 1) << "a disabled picture that does not load falls back to grey";
}

TEST_F(BitmapDrawTest, AMissingPictureDrawsOnlyTheFace) {
  auto* bitmap = Add(new Bitmap("/nonexistent/picture.png", ""), {10, 10, 40, 40});
  // The pressed look gives the bitmap a face to draw, so the test can tell a missing picture from
  // a widget that draws nothing.
  bitmap->SetPressedLook(true);
  const TImage image = DrawRoot();
  const TPixel face = image.At(12, 12);
  EXPECT_GT(face[0], 0) << "the pressed face is drawn";
  // The middle of the 40 pixel box, where the picture would be, has the same colour as the face
  // near the corner.
  EXPECT_EQ(image.At(30, 30), face) << "nothing over it";
}

TEST_F(BitmapDrawTest, ACustomCursorLoadsWhenItFirstShowsAndSitsOnThePointerLessItsHotSpot) {
  // The second picture also has a place of its own, as one drawn elsewhere would.
  for (const TPoint placed : {TPoint(0, 0), TPoint(150, 90)}) {
    SCOPED_TRACE(testing::Message() << "placed at " << placed.x << "," << placed.y);
    TSprite sprite;
    sprite.GetPath() = TCharString(icon_.c_str());
    TPictureIO picture(sprite, false);
    picture.SetPosition(placed);
    CustomCursor cursor{&picture, 4, 6};
    // Covers the whole root, so the pointer is over it wherever the move goes.
    auto* target = Add(new Component(""), {0, 0, kWidth, kHeight});
    target->SetCursor(&cursor);
    Event move(kEventMouseMove, nullptr);
    move.x = 100;
    move.y = 80;
    root_->DispatchEvent(&move);
    // The move selects the cursor but loads nothing yet.
    ASSERT_EQ(picture.GetAtlasSprite(), nullptr);
    const TImage image = DrawRoot();
    EXPECT_NE(picture.GetAtlasSprite(), nullptr) << "loaded by the draw";
    for (int q = 0; q < 4; ++q) {
      // The pointer (100, 80) less the hot spot (4, 6) puts the picture's corner at (96, 74), so
      // the first quadrant is read at (99, 77). The picture's own position must not shift this.
      const TPixel pixel = image.At(100 - 4 + 3 + 12 * (q % 2), 80 - 6 + 3 + 12 * (q / 2));
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], kQuadrants[q][c], 2) << "quadrant " << q;
    }
    EXPECT_EQ(image.At(100 - 4 - 2, 80 - 6 - 2), (TPixel{0, 0, 0})) << "nothing above and left of the picture";
    // The target points at a cursor and a picture that live only in this round of the loop, so it
    // leaves the root before they do. The draw that follows runs while they still exist.
    root_->RemoveChild(target);
    delete target;
    root_->Draw();
  }
}

}  // namespace
