// The tooltip of a widget: when it shows and hides, its lines and where it is placed.
#include "gui/widgets/label.h"
#include "gui/widgets/tooltip.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <algorithm>

namespace {

// Every test starts with the pointer outside a label at (100, 100) that has the text "the tip"; no
// event has been sent and no frame drawn yet.
class TooltipTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    label = new Label("hover me");
    label->bounds = {100, 100, 200, 30};
    // The root owns the label from here on, so the fixture has no delete for it.
    root->AppendChild(label);
    label->SetTooltip("the tip");
  }
  // Counting instead of searching makes a tooltip listed twice among the root's windows fail as
  // well.
  bool Shown() const {
    return label->GetTooltip() && std::count(root->windows.begin(), root->windows.end(), label->GetTooltip()) == 1;
  }
  /// Frames drawn until the tooltip shows, at most limit.
  int FramesUntilShown(int limit = 100) {
    // Draws the label alone, not the root. The count starts at 1, so the result includes the frame
    // that opened the tooltip; -1 means the limit passed first.
    for (int frame = 1; frame <= limit; ++frame) {
      label->Draw();
      if (Shown()) return frame;
    }
    return -1;
  }

  Label* label = nullptr;
};

TEST_F(TooltipTest, ShowsOnThe31stRestingFrame) {
  SendTo(*label, kEventMouseEnter);
  SendTo(*label, kEventMouseMove, 10, 10);
  EXPECT_EQ(FramesUntilShown(), 31);
  EXPECT_TRUE(label->IsShown());
}

TEST_F(TooltipTest, SmallMovesKeepTheCountLargerOnesRestartIt) {
  SendTo(*label, kEventMouseEnter);
  SendTo(*label, kEventMouseMove, 10, 10);
  for (int i = 0; i < 20; ++i) label->Draw();
  SendTo(*label, kEventMouseMove, 13, 13);
  // The move from (10, 10) to (13, 13) keeps the 20 frames already counted, so 11 more reach 31.
  // After the larger move below, the full 31 are needed again.
  EXPECT_EQ(FramesUntilShown(), 11);
  label->TooltipHolder::Hide();
  SendTo(*label, kEventMouseEnter);
  for (int i = 0; i < 20; ++i) label->Draw();
  SendTo(*label, kEventMouseMove, 18, 10);
  EXPECT_EQ(FramesUntilShown(), 31);
}

TEST_F(TooltipTest, LeavingHidesAndReenteringCountsFromZero) {
  SendTo(*label, kEventMouseEnter);
  ASSERT_EQ(FramesUntilShown(), 31);
  SendTo(*label, kEventMouseLeave);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(label->IsShown());
  for (int i = 0; i < 50; ++i) label->Draw();
  EXPECT_FALSE(Shown()) << "not hovered: no count";
  SendTo(*label, kEventMouseEnter);
  EXPECT_EQ(FramesUntilShown(), 31);
}

TEST_F(TooltipTest, AnEmptyTextNeverShows) {
  label->SetTooltip("");
  SendTo(*label, kEventMouseEnter);
  EXPECT_EQ(FramesUntilShown(200), -1);
}

TEST_F(TooltipTest, OpensAtThePointerAndStaysInsideTheRoot) {
  SendTo(*label, kEventMouseEnter);
  SendTo(*label, kEventMouseMove, 20, 5);
  ASSERT_EQ(FramesUntilShown(), 31);
  // The reference is read again after the hide and the second showing, so the holder has to keep
  // the same Tooltip object.
  const Tooltip& tip = *label->GetTooltip();
  // The label's corner (100, 100) plus the pointer's (20, 5) inside it.
  EXPECT_EQ(tip.bounds.x, 120);
  EXPECT_EQ(tip.bounds.y, 105);
  EXPECT_EQ(tip.width, font->GetTextWidth("the tip") + static_cast<int>(tip.HorizontalPadding()));
  label->TooltipHolder::Hide();
  // Only 30 pixels remain to the right of the label's corner, so the tip is pushed left until its
  // right edge meets the root's.
  label->bounds.x = root->bounds.width - 30;
  SendTo(*label, kEventMouseEnter);
  ASSERT_EQ(FramesUntilShown(), 31);
  EXPECT_EQ(tip.bounds.x + static_cast<float>(tip.width), root->bounds.width);
}

TEST_F(TooltipTest, WrapsLongTextsAt500PixelsAndKeeps101Lines) {
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word ";
  label->SetTooltip(words);
  const Tooltip& tip = *label->GetTooltip();
  ASSERT_GT(tip.lines.size(), 1u);
  // The 500 pixels include the padding, so the text itself gets less.
  const int limit = 500 - static_cast<int>(tip.HorizontalPadding());
  for (const TextLine& line : tip.lines) {
    const std::string text = words.substr(line.start, line.length);
    EXPECT_EQ(text.back(), ' ');
    // The blank that overflowed belongs to the line; what comes before it fits.
    EXPECT_LE(font->GetTextWidth(text.substr(0, text.size() - 1)), limit);
  }
  std::string many;
  for (int i = 0; i < 150; ++i) many += "x\n";
  label->SetTooltip(many);
  EXPECT_EQ(label->GetTooltip()->lines.size(), 101u);
  label->SetTooltip("a\n");
  // A trailing line break counts in the length of its line and still opens an empty last line.
  EXPECT_EQ(label->GetTooltip()->lines, (std::vector<TextLine>{{0, 2}, {1, 0}}));
}

TEST_F(TooltipTest, AShownTooltipOutlivesNeitherItsWidgetNorTheRoot) {
  SendTo(*label, kEventMouseEnter);
  ASSERT_EQ(FramesUntilShown(), 31);
  // The label has to take its open tooltip out of the root's windows and itself out of the root,
  // or the root would later delete both again.
  delete label;
  EXPECT_TRUE(root->windows.empty());

  label = new Label("again");
  label->bounds = {0, 0, 50, 20};
  root->AppendChild(label);
  label->SetTooltip("tip");
  SendTo(*label, kEventMouseEnter);
  ASSERT_EQ(FramesUntilShown(), 31);
  // The root deletes its windows and then the label; neither is deleted twice (ASan).
  root.reset();
}

}  // namespace
