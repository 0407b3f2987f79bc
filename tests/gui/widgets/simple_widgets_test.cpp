// The simple widgets, the bitmap's picture handling without a GPU, and the text cache registry.
#include "gui/widgets/bitmap.h"
#include "gui/widgets/label.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/cached_lines.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <algorithm>

namespace {

using SimpleWidgetsTest = WidgetTest;

TEST_F(SimpleWidgetsTest, AStatusBarGrowsItsFieldsOnDemand) {
  // The registry is shared by all text caches, so the test compares with the count it found
  // instead of fixed numbers.
  const size_t before = RegisteredTextCacheCount();
  {
    StatusBar bar;
    EXPECT_EQ(bar.minSize.height, 20);
    bar.SetFieldText(0, "ready");
    EXPECT_EQ(bar.fieldTexts, (std::vector<std::string>{"ready"}));
    EXPECT_EQ(bar.fieldCaches.size(), 1u);
    // Field 3 is set while only field 0 exists; fields 1 and 2 are created along with it so that
    // texts and caches keep the same indexes.
    bar.SetFieldText(3, "x");
    EXPECT_EQ(bar.fieldTexts.size(), 4u);
    EXPECT_EQ(bar.fieldCaches.size(), 4u);
    EXPECT_EQ(RegisteredTextCacheCount(), before + 5);  // four fields and the status text
    bar.ClearFields();
    // Clearing releases the four field caches, and the status text keeps its own until the bar is
    // destroyed.
    EXPECT_EQ(RegisteredTextCacheCount(), before + 1);
    bar.SetBackgroundColor(0x00FF00);
    bar.SetText("status");
    bar.Draw();
  }
  EXPECT_EQ(RegisteredTextCacheCount(), before);
}

TEST_F(SimpleWidgetsTest, AStaticBoxAsksForRoomForItsTitle) {
  StaticBox box("Group");
  box.CalcMinSize();
  // The title needs one line of the current font above the usual 5 pixels; the other three sides
  // get just the 5.
  EXPECT_EQ(box.marginTop, static_cast<float>(font->lineHeight) + 5);
  EXPECT_EQ(box.marginLeft, 5);
  EXPECT_EQ(box.marginRight, 5);
  EXPECT_EQ(box.marginBottom, 5);
}

TEST_F(SimpleWidgetsTest, SpacersBarsAndStyledContainersHaveTheirSizes) {
  EmptySpace space(30, 12);
  EXPECT_EQ(space.minSize.width, 30);
  EXPECT_EQ(space.baseMinSize.height, 12);
  StaticLine line;
  EXPECT_EQ(line.minSize.height, 5);
  EXPECT_FALSE(SendTo(line, kEventLeftDown));

  Bar bar(AlignSizer::kHorizontal);
  // This is the width of a bar before it has children; once measured with them, it becomes their
  // sum.
  EXPECT_EQ(bar.minSize.width, 25);
  auto* a = new EmptySpace(40, 10);
  auto* b = new EmptySpace(60, 20);
  bar.Add(a, 0);
  bar.Add(b, 0);
  bar.bounds = {0, 0, 200, 30};
  bar.Layout();
  // The second child starts where the first, 40 wide, ends.
  EXPECT_EQ(b->bounds.x, 40);
  // The flag marks the minimum as already set; it is cleared before the bar is measured afresh,
  // which gives 40 + 60 = 100.
  bar.minSizeSet = false;
  bar.CalcMinSize();
  EXPECT_EQ(bar.minSize.width, 100);

  // The scale changes only here, after the unscaled sizes above have been checked. The fixed 50
  // becomes 100 and wins over the child's 10.
  SetUiScale(2.0f);
  CssContainer box("panel");
  box.SetFixedWidth(50);
  box.SetSizer(new AlignSizer(AlignSizer::kVertical));
  box.Add(new EmptySpace(10, 10), 0);
  box.CalcMinSize();
  EXPECT_EQ(box.minSize.width, 100);
}

TEST_F(SimpleWidgetsTest, AViewportCallsItsPaintFunction) {
  // Static, so that the lambda can write to it without a capture.
  static Viewport* painted = nullptr;
  Viewport viewport;
  // A viewport without a paint function must still be drawable.
  viewport.Draw();
  viewport.SetPaintFunction([](Viewport* v) { painted = v; });
  viewport.Draw();
  EXPECT_EQ(painted, &viewport);
}

TEST_F(SimpleWidgetsTest, SvgPathsAreRecognisedByTheirWholeEnding) {
  // The ending counts with its dot and in any case. A bare "svg", a longer "svgz" and endings that
  // share just the last letters are refused.
  const std::pair<const char*, bool> cases[] = {{"icon.svg", true}, {"ICON.SVG", true}, {"a.svG", true},
                                                {"a.svgz", false},  {"a.png", false},   {"svg", false},
                                                {"", false},        {"a.v", false},     {"x.tsv", false}};
  for (const auto& [path, svg] : cases) EXPECT_EQ(IsSvgPath(path), svg) << path;
}

TEST_F(SimpleWidgetsTest, AMissingPictureLogsOnceAndSizesToThePaddings) {
  Bitmap bitmap("/nonexistent/picture.png", "");
  const auto& lines = LoggedLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("couldn't load /nonexistent/picture.png") != std::string::npos;
                          }),
            1);
  // With no picture loaded the content measures nothing, so the paddings alone make up the size.
  EXPECT_EQ(bitmap.minSize.width, bitmap.HorizontalPadding());
  EXPECT_EQ(bitmap.minSize.height, bitmap.VerticalPadding());
  EXPECT_EQ(bitmap.GetWidth(), 0);
  bitmap.Draw();
  bitmap.Disable();
  bitmap.Draw();
  // This count takes any load failure, so a retry by either draw, enabled or disabled, would raise
  // it above one.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("couldn't load") != std::string::npos; }),
            1);
}

TEST_F(SimpleWidgetsTest, ABitmapClicksWhileEnabledAfterItsHandlers) {
  Bitmap bitmap;
  int clicks = 0;
  bitmap.clickCallbacks.push_back([&] { ++clicks; });
  EXPECT_TRUE(SendTo(bitmap, kEventLeftUp));
  EXPECT_EQ(clicks, 1);
  bitmap.SetEnableCondition([] { return false; });
  // Each change of the condition is followed by a draw before the click, so the test covers the
  // state as it is after a frame has been drawn.
  bitmap.Draw();
  // A disabled bitmap still reports the event as handled, though its callback doesn't run.
  EXPECT_TRUE(SendTo(bitmap, kEventLeftUp));
  EXPECT_EQ(clicks, 1);
  bitmap.AddHandler(kEventLeftUp, [](Event*) { return true; });
  // Enabled again, so that the new handler is the one thing left that can hold the click back.
  bitmap.SetEnableCondition([] { return true; });
  bitmap.Draw();
  SendTo(bitmap, kEventLeftUp);
  EXPECT_EQ(clicks, 1) << "a handler that handles the event stops it";
}

TEST_F(SimpleWidgetsTest, ThePictureListSkipsWhatItCannotDraw) {
  PictureList list;
  AddPicture(list, "/nonexistent/icon.png");
  // A picture that failed to load still takes its place in the list, so the indexes of later ones
  // don't shift.
  ASSERT_EQ(list.size(), 1u);
  DrawPicture(list, 0, 0, 0);
  // Index 5 is past the end of a list of one and must draw nothing.
  DrawPicture(list, 5, 0, 0);
  ClearPictures(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(SimpleWidgetsTest, LabelChurnLeavesTheRegistryAsItWas) {
  const size_t before = RegisteredTextCacheCount();
  // Odd rounds have two lines and even ones a single line, so the number of caches per label
  // varies. One registration left behind per round would show as a large difference at the end.
  for (int i = 0; i < 100000; ++i) {
    auto* label = new Label(i % 2 ? "one\ntwo" : "x");
    label->bounds = {0, 0, 50, 20};
    root->AppendChild(label);
    label->RebuildLines();
    label->Draw();
    if (i % 3 == 0) label->SetTooltip("tip");
    // Deleted while still a child of the root: the label has to take itself out of the child list,
    // as the empty list at the end confirms.
    delete label;
  }
  EXPECT_EQ(RegisteredTextCacheCount(), before);
  EXPECT_TRUE(root->GetChildren().empty());
}

}  // namespace
