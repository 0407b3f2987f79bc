// Labels: their line records, minimum size and clicks, with texts from empty to a megabyte.
#include "gui/widgets/label.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

using LabelTest = WidgetTest;

TEST_F(LabelTest, KeepsTheFirst101LinesOfALongText) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "line " + std::to_string(i) + "\n";
  Label label(text);
  label.bounds = {0, 0, 300, 20};
  label.RebuildLines();
  ASSERT_EQ(label.GetLines().size(), 101u);
  EXPECT_EQ(label.GetLines()[100], (TextLine{text.find("line 100"), 9}));
}

TEST_F(LabelTest, ALetterAndANewlineGiveTwoRecords) {
  Label label("a\n");
  label.bounds = {0, 0, 100, 20};
  label.RebuildLines();
  EXPECT_EQ(label.GetLines(), (std::vector<TextLine>{{0, 2}, {1, 0}}));
}

TEST_F(LabelTest, WrapsAtItsWidthInsideThePaddings) {
  Label label("wide words wrap here");
  label.SetWrap();
  label.Layout();
  EXPECT_TRUE(label.GetLines().empty()) << "no width: nothing to break";
  const float padding = label.HorizontalPadding();
  label.bounds = {0, 0, static_cast<float>(font->GetTextWidth("wide words ")) + padding, 20};
  label.Layout();
  ASSERT_EQ(label.GetLines().size(), 2u);
  EXPECT_EQ(label.GetText().substr(label.GetLines()[0].start, label.GetLines()[0].length), "wide words ");
}

TEST_F(LabelTest, MinimumSizeCountsLinesPaddingsAndFixedWidth) {
  Label label("one\ntwo\nthree");
  label.bounds = {0, 0, 200, 20};
  label.RebuildLines();
  label.CalcMinSize();
  EXPECT_EQ(label.minSize.height, label.VerticalPadding() + 3.0f * static_cast<float>(font->lineHeight));
  EXPECT_EQ(label.minSize.width, static_cast<float>(font->GetTextWidth("one\ntwo\nthree")) + label.HorizontalPadding());
  SetUiScale(2.0f);
  label.SetFixedWidth(40);
  label.CalcMinSize();
  EXPECT_EQ(label.minSize.width, 80.0f + label.HorizontalPadding());
}

TEST_F(LabelTest, EmptyHugeAndZeroSizedTextsAreSafe) {
  Label empty("");
  empty.bounds = {0, 0, 100, 20};
  empty.RebuildLines();
  empty.CalcMinSize();
  EXPECT_TRUE(empty.GetLines().empty());
  EXPECT_EQ(empty.minSize.height, empty.VerticalPadding() + static_cast<float>(font->lineHeight));
  empty.Draw();

  Label huge(std::string(1 << 20, 'x'));
  huge.SetWrap();
  huge.bounds = {0, 0, 200, 20};
  huge.RebuildLines();
  EXPECT_EQ(huge.GetLines().size(), 101u);
  huge.Draw();

  Label zero("text");
  zero.bounds = {0, 0, 0, 0};
  zero.RebuildLines();
  zero.Draw();
  EXPECT_TRUE(zero.GetLines().empty());
}

TEST_F(LabelTest, ClicksCallEveryCallbackAndEveryEventIsHandled) {
  Label label("click");
  std::vector<int> calls;
  label.clickCallbacks.push_back([&] { calls.push_back(1); });
  label.clickCallbacks.push_back([&] { calls.push_back(2); });
  EXPECT_TRUE(SendTo(label, kEventLeftDown));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(SendTo(label, kEventLeftUp));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_TRUE(SendTo(label, kEventKeyDown));
}

TEST_F(LabelTest, TheEnabledQueryDecidesBeforeEachDraw) {
  Label label("state");
  bool on = false;
  label.SetEnabledQuery([&] { return on; });
  label.Draw();
  EXPECT_FALSE(label.enabled);
  on = true;
  label.Draw();
  EXPECT_TRUE(label.enabled);
}

}  // namespace
