// Routing through containers: focus on a press, hover with enter and leave, keys to the focused
// chain, capture, and events that find no child.
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

class ContainerRoutingTest : public GuiTest {
protected:
  // root > A (0, 0, 500, 500) > leaves L1 (10, 10, 100, 100) and L2 (200, 10, 100, 100);
  // root > B (600, 0, 300, 300) > leaf M (20, 20, 100, 100).
  void SetUp() override {
    GuiTest::SetUp();
    a = AddProbe<BoxProbe>(*root, "A", {0, 0, 500, 500});
    l1 = AddProbe<LeafProbe>(*a, "L1", {10, 10, 100, 100});
    l2 = AddProbe<LeafProbe>(*a, "L2", {200, 10, 100, 100});
    b = AddProbe<BoxProbe>(*root, "B", {600, 0, 300, 300});
    m = AddProbe<LeafProbe>(*b, "M", {20, 20, 100, 100});
  }
  void Click(int x, int y) {
    Send(kEventMouseMove, x, y);
    log.clear();
    Send(kEventLeftDown, x, y);
  }

  BoxProbe* a = nullptr;
  LeafProbe* l1 = nullptr;
  LeafProbe* l2 = nullptr;
  BoxProbe* b = nullptr;
  LeafProbe* m = nullptr;
};

TEST_F(ContainerRoutingTest, APressOnALeafFocusesItBeforeTheButtonEvent) {
  Click(50, 50);
  EXPECT_EQ(log, (EventLog{"A 5(50,50)", "A 0", "L1 0", "L1 5(40,40)"}));
  EXPECT_TRUE(l1->HasFocus());
  EXPECT_TRUE(a->HasFocus());
  Click(250, 50);
  EXPECT_EQ(log, (EventLog{"A 5(250,50)", "A 0", "L1 1", "L2 0", "L2 5(50,40)"}));
  EXPECT_TRUE(l2->HasFocus());
  EXPECT_FALSE(l1->HasFocus());
}

TEST_F(ContainerRoutingTest, APressOnABranchLeavesItsLevelToTheLeafBelow) {
  Click(50, 50);
  Click(650, 50);
  // The root sends B no change of its own before the press: B's leaf brings the focus up.
  EXPECT_EQ(log, (EventLog{"B 5(50,50)", "B 0", "A 1", "L1 1", "M 0", "M 5(30,30)"}));
  EXPECT_TRUE(b->HasFocus());
  EXPECT_FALSE(a->HasFocus());
  EXPECT_EQ(a->focused, nullptr);
  EXPECT_EQ(root->GetFocused(), m);
}

TEST_F(ContainerRoutingTest, APressBesideEveryChildFocusesTheContainerAtItsParent) {
  Click(50, 50);
  Click(850, 250);
  EXPECT_EQ(log, (EventLog{"B 5(250,250)", "A 1", "L1 1", "B 0"}));
  EXPECT_EQ(root->GetFocused(), b);
  // Beside the leaves of the focused container the focus below stays.
  Click(620, 20);
  Click(850, 250);
  EXPECT_EQ(log, (EventLog{"B 5(250,250)", "B 0"}));
  EXPECT_EQ(root->GetFocused(), m);
}

TEST_F(ContainerRoutingTest, MovesEnterAndLeaveChildrenInTheirOwnCoordinates) {
  Send(kEventMouseMove, 50, 50);
  Send(kEventMouseMove, 250, 60);
  Send(kEventMouseMove, 550, 60);
  EXPECT_EQ(log, (EventLog{"A 14", "A 13(50,50)", "L1 14", "L1 13(40,40)", "A 13(250,60)", "L1 15", "L2 14",
                           "L2 13(50,50)", "A 15", "L2 15"}));
  EXPECT_EQ(root->hovered, nullptr);
  EXPECT_EQ(a->hovered, nullptr);
}

TEST_F(ContainerRoutingTest, KeysAndTextFollowTheFocusedChain) {
  Click(50, 50);
  log.clear();
  Event key(kEventKeyDown, nullptr);
  key.code = kKeyReturn;
  root->DispatchEvent(&key);
  Event text(kEventTextInput, nullptr);
  text.code = 13;
  root->DispatchEvent(&text);
  EXPECT_EQ(log, (EventLog{"A 2[58]", "L1 2[58]", "A 22[13]", "L1 22[13]"}));
}

TEST_F(ContainerRoutingTest, EventsWithNoFocusedOrHoveredChildAreDropped) {
  for (int type : std::initializer_list<int>{kEventKeyDown, kEventKeyUp, kEventTextInput, kEventWheelUp, kEventWheelDown, kEventDropFile,
                   kEventMouseLeave, kEventFocusLost, kEventLeftUp, 19, 27, 38})
    EXPECT_FALSE(Send(type, 10, 10)) << type;
  EXPECT_TRUE(log.empty());
}

TEST_F(ContainerRoutingTest, ACaptureKeepsTheDeepChildAfterThePointerLeavesEveryWindow) {
  auto* window = new BoxProbe(log, "W", {100, 100, 300, 300});
  auto* box = new BoxProbe(log, "C", {50, 50, 200, 200});
  window->AppendChild(box);
  auto* deep = new LeafProbe(log, "D", {10, 10, 50, 50});
  box->AppendChild(deep);
  root->ShowWindow(window);
  Send(kEventMouseMove, 170, 170);
  deep->CaptureMouse();
  EXPECT_EQ(root->capture, window);
  log.clear();
  Send(kEventMouseMove, 900, 700);
  Send(kEventLeftUp, -5, 3);
  EXPECT_EQ(log, (EventLog{"W 13(800,600)", "C 13(750,550)", "D 13(740,540)", "W 6(-105,-97)", "C 6(-155,-147)",
                           "D 6(-165,-157)"}));
  deep->ReleaseMouse();
  EXPECT_EQ(root->capture, nullptr);
  EXPECT_EQ(box->capture, nullptr);
  log.clear();
  Send(kEventMouseMove, 950, 750);
  EXPECT_EQ(log, (EventLog{"W 15", "C 15", "D 15"}));
}

TEST_F(ContainerRoutingTest, OnlyAChildCanTakeTheFocusOrTheCapture) {
  LeafProbe stranger(log, "S", {0, 0, 10, 10});
  Event change(kEventChange, &stranger);
  a->DispatchEvent(&change);
  Event capture(kEventCaptureMouse, &stranger);
  a->DispatchEvent(&capture);
  EXPECT_EQ(a->focused, nullptr);
  EXPECT_EQ(a->capture, nullptr);
}

TEST_F(ContainerRoutingTest, HitTestingFindsTheTopmostVisibleComponent) {
  EXPECT_EQ(root->GetComponentAt(50, 50), l1);
  EXPECT_EQ(root->GetComponentAt(450, 450), a);
  EXPECT_EQ(root->GetComponentAt(630, 30), m);
  EXPECT_EQ(root->GetComponentAt(950, 750), root.get());
  l1->Hide();
  EXPECT_EQ(root->GetComponentAt(50, 50), a);
  auto* window = new LeafProbe(log, "W", {0, 0, 200, 200});
  root->ShowWindow(window);
  EXPECT_EQ(root->GetComponentAt(50, 50), window);
}

TEST_F(ContainerRoutingTest, LayoutDoneReachesEveryChild) {
  a->Layout();
  EXPECT_EQ(log, (EventLog{"A 18", "L1 18", "L2 18"}));
}

}  // namespace
