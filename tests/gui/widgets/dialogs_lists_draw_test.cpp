// The list box, the colour popup and the dialog drawn on OpenGL ES: row texts cut to their
// limit, the selected row's face, the popup's square and hue bar, and the dialog's parts.
#include "gui/widgets/colour_picker.h"
#include "gui/widgets/dialog.h"
#include "gui/widgets/list_box.h"
#include "tests/gui/widgets/draw_fixture.h"

#include <cstdlib>

namespace {

void ExpectPixelNear(const TImage& image, int x, int y, TPixel expected, int tolerance, const char* what) {
  const TPixel& pixel = image.At(x, y);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(pixel[c], expected[c], tolerance) << what << " at " << x << "," << y << " channel " << c;
}

TEST_F(WidgetsDrawTest, ALongRowIsLaidOutCutToItsLimitAndTheSelectedRowShowsItsFace) {
  auto* provider = new StringVecDataProvider;
  provider->items = {std::string(300, 'x'), std::string(200, 'x'), std::string(199, 'x'), "short"};
  auto* list = Add(new ListBox(provider), {0, 0, 300, 200});
  list->Select(3);
  DrawRoot();
  ASSERT_GE(list->rowCaches.size(), 4u);
  const int cut = list->rowCaches[0]->vertices.count, full = list->rowCaches[1]->vertices.count;
  EXPECT_GT(cut, 0);
  EXPECT_EQ(cut, full) << "300 bytes are laid out as 200";
  EXPECT_LT(list->rowCaches[2]->vertices.count, full);

  const TImage image = DrawRoot();
  const int selectedY = list->GetRowTop(3) + list->GetRowHeight() / 2;
  ExpectPixelNear(image, 290, selectedY, {0x8a, 0x5a, 0x2a}, 2, "the selected row's face");
  ExpectPixelNear(image, 290, list->GetRowTop(2) + 2, {0x1e, 0x1e, 0x1e}, 2, "the list's own face");
  EXPECT_EQ(list->rowCaches[3]->GetBuildCount(), 1) << "a steady row is not laid out again";
}

TEST_F(WidgetsDrawTest, TheColourSquareMixesWhiteTheHueAndBlackAndTheBarRunsThroughTheHues) {
  auto* picker = Add(new ColorPicker, {0, 0, 30, 20});
  picker->SetColour(0x0000FF);
  Event release(kEventLeftUp, nullptr);
  picker->HandleEvent(&release);
  ColorPickerPopup* popup = picker->GetPopup();
  ASSERT_NE(popup, nullptr);
  popup->bounds.x = popup->bounds.y = 0;
  popup->saturation = 0.5f;
  popup->value = 0.5f;
  const TImage image = DrawRoot();
  struct Probe {
    int x, y;
    TPixel colour;
    const char* what;
  };
  const std::vector<Probe> probes = {
      {1, 1, {255, 255, 255}, "white at the top left"},
      {198, 1, {255, 0, 0}, "the hue at the top right"},
      {100, 198, {0, 0, 0}, "black along the bottom"},
      {150, 50, {191, 48, 48}, "in between"},
      {210, 0, {255, 0, 4}, "red at the top of the bar"},
      {210, 49, {128, 0, 255}, "from magenta to blue"},
      {210, 181, {255, 128, 0}, "from yellow to red"},
      {225, 100, {204, 204, 204}, "the popup's background"},
  };
  for (const Probe& probe : probes) ExpectPixelNear(image, probe.x, probe.y, probe.colour, 10, probe.what);
  ExpectPixelNear(image, 99, 99, {0, 0, 0}, 0, "the black marker at saturation and value 0.5");
}

}  // namespace
