// Scroll bars, spinners, progress bars and sliders: geometry, paging, dragging, stepping and
// what typed text does.
#include "gui/widgets/spinner.h"
#include "gui/widgets/value_widgets.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

using ValueWidgetsTest = WidgetTest;

// The bar belongs to the parent after AppendChild. Its position is left at the default, which the
// tests rely on being the start of the range.
ScrollBar* VerticalBar(Container& parent, int total, int page, int length) {
  auto* bar = new ScrollBar(ScrollBar::kVertical);
  bar->bounds = {0, 0, 10, static_cast<float>(length)};
  bar->total = total;
  bar->page = page;
  parent.AppendChild(bar);
  return bar;
}

TEST_F(ValueWidgetsTest, AScrollBarsThumbFollowsPageAndPosition) {
  ScrollBar* bar = VerticalBar(*root, 1000, 100, 200);
  // A page of 100 out of 1000 takes a tenth of the 200 pixels. Position 450 then starts the thumb
  // at 450 * 200 / 1000 = 90, and 5000 is held at 200 - 20 = 180.
  EXPECT_EQ(bar->ThumbLength(), 20);
  EXPECT_EQ(bar->ThumbStart(), 0);
  bar->position = 450;
  EXPECT_EQ(bar->ThumbStart(), 90);
  bar->position = 5000;
  EXPECT_EQ(bar->ThumbStart(), 180) << "kept inside the bar";
  ScrollBar horizontal(ScrollBar::kHorizontal);
  // The orientation fixes only the thickness; the length stays unset for the layout to decide.
  EXPECT_EQ(horizontal.minSize.height, 10);
  EXPECT_EQ(horizontal.minSize.width, kSizeNotSet);
}

TEST_F(ValueWidgetsTest, PressesBesideTheThumbPageAtMostToTheEnd) {
  ScrollBar* bar = VerticalBar(*root, 1000, 100, 200);
  int scrolled = 0;
  bar->scrollCallbacks.push_back([&] { ++scrolled; });
  std::vector<int> positions;
  for (int i = 0; i < 12; ++i) {
    // Each press lands 10 pixels past the thumb's end and pages by 100. The ninth reaches 900,
    // which is total less page; the last three change nothing but still run the callback, hence 12
    // calls for nine moves.
    SendTo(*bar, kEventLeftDown, 5, static_cast<int>(bar->ThumbStart()) + bar->ThumbLength() + 10);
    positions.push_back(bar->position);
  }
  EXPECT_EQ(positions.front(), 100);
  EXPECT_EQ(positions.back(), 900);
  EXPECT_EQ(scrolled, 12);
  // The thumb now starts at 180, so row 0 lies before it and the press goes back one page without
  // starting a drag.
  SendTo(*bar, kEventLeftDown, 5, 0);
  EXPECT_EQ(bar->position, 800);
  EXPECT_FALSE(bar->dragging);
}

TEST_F(ValueWidgetsTest, DraggingTheThumbStaysInsideTheRange) {
  ScrollBar* bar = VerticalBar(*root, 1000, 100, 200);
  // Row 5 is on the thumb, which covers the first 20 pixels. The bar takes the capture so that it
  // keeps getting moves from outside its bounds.
  SendTo(*bar, kEventLeftDown, 5, 5);
  ASSERT_TRUE(bar->dragging);
  EXPECT_EQ(root->capture, bar);
  // The pointer moved 100 of the bar's 200 pixels, which is half of the total of 1000.
  SendTo(*bar, kEventMouseMove, 5, 105);
  EXPECT_EQ(bar->position, 500);
  SendTo(*bar, kEventMouseMove, 5, 900);
  EXPECT_EQ(bar->position, 900);
  SendTo(*bar, kEventMouseMove, 5, -300);
  EXPECT_EQ(bar->position, 0);
  SendTo(*bar, kEventLeftUp, 5, 0);
  EXPECT_FALSE(bar->dragging);
  EXPECT_NE(root->capture, bar);
}

TEST_F(ValueWidgetsTest, DegenerateBarsClampAndDoNotDivideByZero) {
  // With a page larger than the total, total less page is -200, so the clamp has to put the lower
  // end last and give 0.
  ScrollBar* bar = VerticalBar(*root, 100, 300, 200);
  bar->position = 50;
  bar->ClampPosition();
  EXPECT_EQ(bar->position, 0);
  // With nothing to scroll the thumb fills the whole bar, and neither a press nor a drag may
  // divide by the total.
  bar->total = 0;
  bar->page = 0;
  bar->position = 7;
  EXPECT_EQ(bar->ThumbStart(), 0);
  EXPECT_EQ(bar->ThumbLength(), 200);
  SendTo(*bar, kEventLeftDown, 5, 150);
  SendTo(*bar, kEventMouseMove, 5, 170);
  bar->ClampPosition();
  EXPECT_EQ(bar->position, 0);
  bar->Draw();
  // Now the length is 0 as well. These calls have no expectation: getting through them is the
  // check.
  bar->bounds.height = 0;
  SendTo(*bar, kEventLeftDown, 5, 0);
  SendTo(*bar, kEventMouseMove, 5, 20);
}

TEST_F(ValueWidgetsTest, ASpinnerShowsItsValueWithDecimals) {
  // Limits given in the wrong order are swapped.
  Spinner spinner(10, 0, 5);
  EXPECT_EQ(spinner.minimum, 0);
  EXPECT_EQ(spinner.maximum, 10);
  EXPECT_EQ(spinner.GetText(), "5");
  EXPECT_EQ(spinner.minSize.width, 100);
  // Values are whole numbers in units of the last decimal: with two decimals 125 reads as 1.25,
  // and the maximum 1000 stands for 10.
  Spinner decimals(0, 1000, 0);
  decimals.SetDecimals(2);
  decimals.SetValue(125);
  EXPECT_EQ(decimals.GetText(), "1.25");
  decimals.SetValue(5000);
  EXPECT_EQ(decimals.GetValue(), 5000) << "stored unclamped";
  Spinner plain;
  EXPECT_EQ(plain.maximum, 100);
  EXPECT_EQ(plain.GetText(), "0");
}

/// A character typed into the spinner.
void Type(Spinner& spinner, char c) {
  Event event(kEventTextInput, nullptr);
  event.code = c;
  spinner.HandleEvent(&event);
}

TEST_F(ValueWidgetsTest, TypedTextSetsTheValueOnlyWhenItIsANumber) {
  Spinner spinner(0, 1000, 0);
  spinner.SetDecimals(2);
  std::vector<int32_t> seen;
  spinner.valueCallbacks.push_back([&](int32_t v) { seen.push_back(v); });
  // Clears the initial text so that the digits typed next stand alone. SetText itself runs no
  // value callback, as the list of seen values shows.
  spinner.SetText("");
  Type(spinner, '1');
  EXPECT_EQ(spinner.GetValue(), 100);
  Type(spinner, '.');
  EXPECT_EQ(spinner.GetValue(), 100) << "\"1.\" waits for the fraction";
  Type(spinner, '5');
  EXPECT_EQ(spinner.GetValue(), 150);
  EXPECT_EQ(seen, (std::vector<int32_t>{100, 150}));

  spinner.SetText("abc");
  Event lost(kEventFocusLost, nullptr);
  spinner.HandleEvent(&lost);
  EXPECT_EQ(spinner.GetValue(), 150);
  // As a value this would be 9999900. Losing the focus limits it to 1000 and rewrites the text to
  // match.
  spinner.SetText("99999");
  spinner.HandleEvent(&lost);
  EXPECT_EQ(spinner.GetValue(), 1000) << "clamped";
  EXPECT_EQ(spinner.GetText(), "10");
  // Far outside the range of int32_t, so the limit has to apply before the conversion to an
  // integer.
  spinner.SetText("1e30");
  spinner.HandleEvent(&lost);
  EXPECT_EQ(spinner.GetValue(), 1000);
}

TEST_F(ValueWidgetsTest, KeysWheelClicksAndDragsStepTheSpinner) {
  auto* spinner = new Spinner(0, 100, 50);
  spinner->bounds = {0, 0, 120, 30};
  root->AppendChild(spinner);
  std::vector<int32_t> seen;
  spinner->valueCallbacks.push_back([&](int32_t v) { seen.push_back(v); });
  Event key(kEventKeyDown, nullptr);
  key.code = kKeyUpArrow;
  spinner->HandleEvent(&key);
  EXPECT_EQ(spinner->GetValue(), 51);
  key.code = kKeyDownArrow;
  spinner->HandleEvent(&key);
  SendTo(*spinner, kEventWheelDown);
  EXPECT_EQ(spinner->GetValue(), 49);

  // The step area is the rightmost 30 pixels: its upper 16 rows step up.
  for (int y : {15, 16}) {
    // Row 15 steps up to 50 and row 16 back down to 49, so an unchanged value shows that the
    // border lies between them.
    SendTo(*spinner, kEventLeftDown, 110, y);
    SendTo(*spinner, kEventLeftUp, 110, y);
  }
  EXPECT_EQ(spinner->GetValue(), 49);
  EXPECT_EQ(spinner->GetText(), "49");
  // The press alone changes nothing, since the step comes with the release. Each pixel dragged
  // upwards adds one: from row 20 to row -20 is 40, so 49 becomes 89.
  SendTo(*spinner, kEventLeftDown, 110, 20);
  EXPECT_EQ(root->capture, spinner);
  SendTo(*spinner, kEventMouseMove, 110, 0);
  SendTo(*spinner, kEventMouseMove, 110, -20);
  EXPECT_EQ(spinner->GetValue(), 89);
  SendTo(*spinner, kEventMouseMove, 110, -100);
  EXPECT_EQ(spinner->GetValue(), 100) << "clamped";
  SendTo(*spinner, kEventLeftUp, 110, -100);
  EXPECT_EQ(spinner->GetValue(), 100) << "a drag ends without a step";

  seen.clear();
  SendTo(*spinner, kEventWheelUp);
  EXPECT_EQ(spinner->GetValue(), 100);
  EXPECT_EQ(seen, (std::vector<int32_t>{100})) << "at the maximum the callbacks still run";
  SendTo(*spinner, kEventMouseMove, 110, 5);
  EXPECT_EQ(spinner->cursorKind, kCursorHand);
  SendTo(*spinner, kEventMouseMove, 10, 5);
  EXPECT_EQ(spinner->cursorKind, kCursorIBeam);
}

TEST_F(ValueWidgetsTest, AProgressBarFillsInProportion) {
  ProgressBar bar;
  EXPECT_EQ(bar.minSize.height, 20);
  // Values outside the range give an empty or a full bar. A maximum of 0 must not be divided by:
  // the bar is empty at 0 and full above it.
  const struct {
    int32_t maximum, value;
    float fill;
  } cases[] = {{100, 25, 0.25f}, {100, 300, 1.0f}, {100, -5, 0.0f}, {0, 0, 0.0f}, {0, 3, 1.0f}};
  for (const auto& c : cases) {
    bar.SetMaximum(c.maximum);
    bar.SetValue(c.value);
    EXPECT_EQ(bar.FillFraction(), c.fill) << c.maximum << " " << c.value;
  }
  Slider slider(5, 0, 10);
  EXPECT_FALSE(SendTo(slider, kEventLeftDown));
  // Narrowing the range leaves the stored value alone, even though 5 now lies outside it.
  slider.SetRange(1, 2);
  EXPECT_EQ(slider.GetValue(), 5);
}

}  // namespace
