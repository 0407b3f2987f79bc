// The scroll pane: when its bars appear and go, the wheel, ScrollTo, and what it owns.
#include "gui/widgets/scroll_pane.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <algorithm>

namespace {

/// Content whose minimum size follows what the test asks for, as a sizer's would.
class Content : public BoxProbe {
public:
  using BoxProbe::BoxProbe;
  // The wish is copied on each measurement, so a test can change it and have the next pass pick it
  // up.
  void CalcMinSize() override { minSize = wanted; }
  FloatSize wanted;
};

class ScrollPaneTest : public WidgetTest {
protected:
  // The pane sits away from the origin so that mixing up pane and root coordinates changes the
  // expected numbers.
  void SetUp() override {
    WidgetTest::SetUp();
    pane = new ScrollPane();
    pane->bounds = {20, 30, 300, 400};
    root->AppendChild(pane);
  }
  /// A content container of a fixed minimum size, logging its events, set as the pane's child.
  Content* SetContent(float width, float height) {
    // The pane owns the content once it is set, so the returned pointer is valid only until the
    // next SetChild or the pane's end.
    auto* content = new Content(log, "content", {});
    content->wanted = {width, height};
    pane->SetChild(content);
    pane->Layout();
    return content;
  }
  static int Wheel(ScrollPane& target, int units, bool alt = false) {
    // The sign picks the event type and the value travels along in the wheel field; zero would go
    // out as a wheel down.
    Event event(units > 0 ? kEventWheelUp : kEventWheelDown, nullptr);
    event.wheel = units;
    event.alt = alt;
    return target.HandleEvent(&event);
  }

  ScrollPane* pane = nullptr;
};

TEST_F(ScrollPaneTest, TallContentGetsTheVerticalBarFirstAndTheWheelScrollsIt) {
  Content* content = SetContent(kSizeNotSet, 1200);
  ASSERT_TRUE(pane->vBarShown);
  EXPECT_FALSE(pane->hBarShown);
  EXPECT_EQ(pane->GetChildren().front(), pane->vBar);
  EXPECT_EQ(pane->vBar->page, 400);
  EXPECT_EQ(pane->vBar->total, 1200);
  // The bar is 10 wide and lies against the pane's right edge, at 310, which leaves the child 290
  // of the 300.
  EXPECT_EQ(pane->vBar->bounds.x, 20 + 300 - 10);
  EXPECT_EQ(content->bounds.width, 290);
  EXPECT_EQ(content->bounds.x, 20) << "the child keeps the pane's position";
  // One unit moves 50 pixels, so three give 150. The bar's position counts up while the offset is
  // its negative.
  for (int i = 0; i < 3; ++i) Wheel(*pane, -1);
  EXPECT_EQ(pane->vBar->position, 150);
  int x = 0, y = 0;
  pane->GetScrollOffset(&x, &y);
  EXPECT_EQ(y, -150);
  EXPECT_EQ(x, 0);
  // Thirty-three units in total would reach 1650; the position stops at 1200 - 400 = 800, where
  // the last page is in view.
  for (int i = 0; i < 30; ++i) Wheel(*pane, -1);
  EXPECT_EQ(pane->vBar->position, 800);
}

TEST_F(ScrollPaneTest, AnUnsetMinimumNeverGetsABar) {
  SetContent(kSizeNotSet, kSizeNotSet);
  EXPECT_FALSE(pane->vBarShown);
  EXPECT_FALSE(pane->hBarShown);
  EXPECT_EQ(pane->GetChildren().size(), 1u);
}

TEST_F(ScrollPaneTest, AltScrollsSidewaysOnlyWithTheHorizontalBar) {
  // The content exceeds the 300 by 400 pane in both directions, so both bars appear and alt has a
  // sideways bar to move.
  SetContent(900, 1200);
  ASSERT_TRUE(pane->hBarShown);
  Wheel(*pane, -1, true);
  EXPECT_EQ(pane->hBar->position, 50);
  EXPECT_EQ(pane->vBar->position, 0);
  pane->SetChild(nullptr);
  // At 100 wide the content fits, so there is no horizontal bar and the same alt event moves the
  // vertical one instead.
  SetContent(100, 1200);
  Wheel(*pane, -1, true);
  EXPECT_EQ(pane->vBar->position, 50);
}

TEST_F(ScrollPaneTest, ScrollToClampsIntoTheContent) {
  SetContent(kSizeNotSet, 1000);
  pane->ScrollTo(-1, 300);
  EXPECT_EQ(pane->vBar->position, 300);
  // The furthest position is 1000 - 400 = 600, so 900 is cut back to it.
  pane->ScrollTo(-1, 900);
  EXPECT_EQ(pane->vBar->position, 600);
  int x = 0, y = 0;
  pane->GetScrollOffset(&x, &y);
  EXPECT_EQ(y, -600);
}

TEST_F(ScrollPaneTest, ShrunkContentDropsTheBarAndTheOffset) {
  Content* content = SetContent(kSizeNotSet, 1200);
  pane->ScrollTo(-1, 500);
  // Nothing tells the pane about the change: Draw alone has to measure again and drop or restore
  // the bar.
  content->wanted.height = 100;
  pane->Draw();
  EXPECT_FALSE(pane->vBarShown);
  EXPECT_EQ(pane->vBar->position, 0);
  EXPECT_EQ(content->scrollOffset.y, 0);
  // The hidden bar leaves the child list but is still alive, as reading its position above needs,
  // so the child list alone doesn't hold everything the pane owns.
  EXPECT_EQ(std::count(pane->GetChildren().begin(), pane->GetChildren().end(), pane->vBar), 0);
  content->wanted.height = 2000;
  pane->Draw();
  EXPECT_TRUE(pane->vBarShown) << "grown content brings it back";
}

TEST_F(ScrollPaneTest, KeysReachTheChildAndMouseEventsItsCoordinates) {
  SetContent(kSizeNotSet, 1200);
  log.clear();
  Event key(kEventKeyDown, nullptr);
  key.code = kKeyA;
  EXPECT_TRUE(pane->HandleEvent(&key));
  // Sent in root coordinates: 50,60 less the pane's 20,30 gives the 30,30 the child logs.
  Send(kEventMouseMove, 50, 60);
  Send(kEventLeftDown, 50, 60);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "content 2[0]");
  // Searched for rather than indexed, since other events may be logged between the move and the
  // press.
  EXPECT_NE(std::find(log.begin(), log.end(), "content 5(30,30)"), log.end());
}

TEST_F(ScrollPaneTest, ASecondChildReplacesTheFirstAndItsBars) {
  // The first child and both bars are deleted (ASan's leak check), not left behind.
  SetContent(kSizeNotSet, 1200);
  Content* second = SetContent(kSizeNotSet, 100);
  // A height of 100 fits into 400, so a bar left over from the first child would show up here as
  // an extra entry.
  EXPECT_EQ(pane->GetChildren(), (std::vector<Component*>{second}));
  EXPECT_EQ(pane->GetChild(), second);
  EXPECT_FALSE(pane->vBarShown);
  pane->SetChild(nullptr);
  EXPECT_TRUE(pane->GetChildren().empty());
  // Drawing and scrolling must both cope with a pane that has no child.
  pane->Draw();
  Wheel(*pane, -1);
}

}  // namespace
