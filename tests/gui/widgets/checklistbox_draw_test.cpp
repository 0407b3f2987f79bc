// The check list box's rows drawn on OpenGL ES in the plain look: the mark only in a checked
// row's box, and each row's text right of the check column.
#include "gui/widgets/checklistbox.h"
#include "tests/gui/widgets/draw_fixture.h"

namespace {

/// Pixels that differ between two rows' bands from x0 to x1.
int Differing(const TImage& image, int topA, int topB, int height, int x0, int x1) {
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (image.At(x, topA + y)[c] != image.At(x, topB + y)[c]) {
          ++count;
          break;
        }
  return count;
}

TEST_F(WidgetsDrawTest, OnlyACheckedRowShowsTheMarkAndEveryRowItsText) {
  auto* list = new CheckListBox;
  for (const char* text : {"first", "second", "third"}) list->AddItem(text);
  Add(list, {0, 0, 300, 200});
  list->SetChecked(0, true);
  const TImage image = DrawRoot();
  const int height = list->GetRowHeight();
  ASSERT_GT(height, 0);
  const int first = list->GetRowTop(0), second = list->GetRowTop(1), third = list->GetRowTop(2);
  EXPECT_GT(Differing(image, first, second, height, 0, 34), 0) << "the mark of the checked row";
  EXPECT_EQ(Differing(image, second, third, height, 0, 34), 0) << "two unchecked boxes look alike";
  EXPECT_GT(Differing(image, second, third, height, 34, 200), 0) << "the texts after the check column";
  EXPECT_EQ(Differing(image, second, third, height, 0, 5), 0);
}

}  // namespace
