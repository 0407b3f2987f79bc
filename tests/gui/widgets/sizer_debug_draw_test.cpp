// The sizers' debug picture drawn on OpenGL ES: the red outline of each sizer, the faint blue
// box of a nested one, each component's own outline one pixel in, and the minimum labels.
#include "gui/align_sizer.h"
#include "gui/container.h"
#include "gui/css_skinned_object.h"
#include "tests/gui/widgets/draw_fixture.h"

namespace {

// Renders the debug picture of a small sizer tree into an off-screen frame and samples its pixels.
// A horizontal sizer holds a component 60 wide and a nested vertical sizer, whose one child is
// this type, a component that also has CSS margins. Exact colours are checked at single points,
// while text is found by the brightest pixel of a region.
class MarginedComponent : public Component, public CssSkinnedObject {
public:
  MarginedComponent() : Component("plain") {}
};

// Reads just the green channel, so the red outlines and blue boxes count as dark and bright text
// stands out. The far edges are excluded, and an empty region gives 0.
int Brightest(const TImage& image, int x0, int y0, int x1, int y1) {
  int brightest = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) brightest = std::max(brightest, static_cast<int>(image.At(x, y)[1]));
  return brightest;
}

TEST_F(WidgetsDrawTest, TheDebugPictureOutlinesSizersTintsNestedOnesAndLabelsTheMinima) {
  auto box = std::make_unique<Container>("box");
  box->bounds = {0, 0, 300, 200};
  auto* row = new AlignSizer(AlignSizer::kHorizontal);
  box->SetSizer(row);
  auto* fixed = new Component("plain");
  fixed->minSize = {60, kSizeNotSet};
  row->Add(fixed, -1, 0);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  row->AddSizer(column, -1, 0);
  auto* low = new MarginedComponent;
  low->marginTop = 120;
  column->Add(low, -1, 0);
  row->Layout();
  // The samples below rest on this: with the draw offset of 10, the nested sizer's left edge lands
  // on pixel 70.
  ASSERT_EQ(column->rectangle.x, 60);

  const TImage image = CaptureFrame(*renderer_, kWidth, kHeight, [&] {
    renderer_->SetScreenProjection();
    // The offset is global state, so it is put back before the frame ends.
    DrawOffset = {10, 10};
    box->DrawDebug();
    DrawOffset = {0, 0};
  });
  auto expectNear = [&](int x, int y, TPixel expected, const char* what) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(image.At(x, y)[c], expected[c], 3) << what << " at " << x << "," << y << " channel " << c;
  };
  expectNear(40, 10, {255, 0, 0}, "the top sizer's outline, at alpha 1");
  expectNear(40, 11, {255, 255, 0}, "the component's own outline, one pixel in");
  expectNear(70, 100, {255, 0, 0}, "the nested sizer's outline");
  expectNear(200, 100, {0, 0, 26}, "the nested sizer's box at alpha 0.1");
  expectNear(72, 100, {0, 0, 0}, "the box leaves 5 pixels free");
  EXPECT_GT(Brightest(image, 15, 36, 100, 46), 150) << "\"c 60 10000\" below the class name";
  // The label starts at 60 + 45 + 10 = 115, which is why the strip up to 113 must stay dark.
  EXPECT_GT(Brightest(image, 115, 16, 220, 30), 150) << "\"q\" at the nested sizer's x + 45";
  EXPECT_LT(Brightest(image, 102, 16, 113, 30), 50) << "nothing left of the \"q\" label";
}

}  // namespace
