// Component facts: sizes, enabled chains, style classes, callbacks, change events and
// deferred deletion.
#include "tests/gui/gui_fixture.h"

#include "gui/gui_state.h"

#include <gtest/gtest.h>

namespace {

using ComponentTest = GuiTest;

TEST_F(ComponentTest, AMinimumSizeIsScaledWhereItIsSet) {
  SetUiScale(2.0f);
  Component component("label");
  EXPECT_FALSE(component.minSizeSet);
  EXPECT_EQ(component.GetMinSize().width, kSizeNotSet);
  component.SetMinSize(kSizeNotSet, 50);
  EXPECT_TRUE(component.minSizeSet);
  EXPECT_EQ(component.GetMinSize().width, kSizeNotSet);
  EXPECT_EQ(component.GetMinSize().height, 100.0f);
}

TEST_F(ComponentTest, ADisabledAncestorDisablesEverythingBelowIt) {
  auto* grandparent = new Container("dialog");
  root->AppendChild(grandparent);
  auto* parent = new Container("box");
  grandparent->AppendChild(parent);
  auto* leaf = new Component("label");
  parent->AppendChild(leaf);
  EXPECT_TRUE(leaf->IsEnabled());
  grandparent->Disable();
  EXPECT_FALSE(leaf->IsEnabled());
  EXPECT_FALSE(parent->IsEnabled());
  EXPECT_TRUE(leaf->enabled);
  grandparent->SetEnabled(true);
  EXPECT_TRUE(leaf->IsEnabled());
}

TEST_F(ComponentTest, StyleClassesRunFromTheRootDown) {
  auto* dialog = new Container("dialog");
  root->AppendChild(dialog);
  auto* pane = new Container("scrollpane");
  dialog->AppendChild(pane);
  auto* label = new Component("label");
  pane->AppendChild(label);
  std::vector<std::string> classes;
  label->GetStyleClasses(classes);
  EXPECT_EQ(classes, (std::vector<std::string>{"basecontainer", "dialog", "scrollpane", "label"}));
}

TEST_F(ComponentTest, WithoutAParentAComponentHasNoHoverFocusOrCapture) {
  LeafProbe lone(log, "lone", {0, 0, 10, 10});
  EXPECT_FALSE(lone.IsHovered());
  EXPECT_FALSE(lone.HasFocus());
  EXPECT_FALSE(lone.HasCapture());
  EXPECT_EQ(lone.GetRoot(), root.get());
  lone.CaptureMouse();
  lone.ReleaseMouse();
  EXPECT_TRUE(log.empty());
  int x = 3, y = 4;
  lone.SetPosition(10, 20);
  lone.LocalToGlobal(&x, &y);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 24);
}

TEST_F(ComponentTest, CallbacksRunInOrderUntilOneHandlesTheEventButTheRoutingGoesOn) {
  auto* box = AddProbe<BoxProbe>(*root, "box", {0, 0, 100, 100});
  auto* leaf = AddProbe<LeafProbe>(*box, "leaf", {0, 0, 50, 50});
  std::vector<std::string> calls;
  box->AddHandler(-1, [&](Event* e) {
    calls.push_back("any " + std::to_string(e->type));
    return e->type == kEventLeftDown;
  });
  box->AddHandler(kEventLeftDown, [&](Event*) {
    calls.push_back("down");
    return true;
  });
  box->AddHandler(kEventMouseMove, [&](Event*) {
    calls.push_back("move");
    return false;
  });
  box->AddHandler(kEventMouseMove, nullptr);
  Send(kEventMouseMove, 10, 10);
  Send(kEventLeftDown, 10, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"any 14", "any 13", "move", "any 5", "any 0"}));
  EXPECT_TRUE(leaf->HasFocus());
  EXPECT_EQ(log.back(), "leaf 5(10,10)");
}

TEST_F(ComponentTest, FireChangeOnTheFocusedChildSkipsTheParent) {
  auto* box = AddProbe<BoxProbe>(*root, "box", {0, 0, 100, 100});
  auto* leaf = AddProbe<LeafProbe>(*box, "leaf", {0, 0, 50, 50});
  leaf->FireChangeEvent();
  EXPECT_EQ(log, (EventLog{"box 0", "leaf 0"}));
  EXPECT_TRUE(leaf->HasFocus());
  log.clear();
  leaf->NotifyChanged();
  EXPECT_EQ(log, (EventLog{"leaf 0"}));
}

TEST_F(ComponentTest, DeleteLaterDeletesBeforeTheNextInputEvent) {
  auto* box = AddProbe<BoxProbe>(*root, "box", {0, 0, 100, 100});
  auto* leaf = AddProbe<LeafProbe>(*box, "leaf", {0, 0, 50, 50});
  auto* other = AddProbe<LeafProbe>(*box, "other", {60, 0, 30, 30});
  // A callback that deletes its own component, which is still on the stack.
  leaf->AddHandler(kEventLeftDown, [leaf](Event*) {
    leaf->DeleteLater();
    leaf->DeleteLater();
    return true;
  });
  Send(kEventMouseMove, 10, 10);
  Send(kEventLeftDown, 10, 10);
  EXPECT_TRUE(box->HasChild(leaf));
  Send(kEventLayoutDone);
  EXPECT_TRUE(box->HasChild(leaf));
  Send(kEventMouseMove, 70, 10);
  EXPECT_FALSE(box->HasChild(leaf));
  EXPECT_EQ(box->focused, nullptr);
  EXPECT_EQ(box->hovered, other);
  EXPECT_TRUE(PendingDeletes().empty());
}

TEST_F(ComponentTest, DeleteLaterOfAParentAndItsChildDeletesEachOnce) {
  auto* box = AddProbe<BoxProbe>(*root, "box", {0, 0, 100, 100});
  auto* leaf = AddProbe<LeafProbe>(*box, "leaf", {0, 0, 50, 50});
  auto* window = new LeafProbe(log, "window", {0, 0, 10, 10});
  root->ShowWindow(window);
  box->DeleteLater();
  leaf->DeleteLater();
  window->DeleteLater();
  root->DeleteLater();
  Send(kEventMouseMove, 5, 5);
  EXPECT_TRUE(root->children.empty());
  EXPECT_TRUE(root->windows.empty());
  EXPECT_TRUE(PendingDeletes().empty());
}

TEST_F(ComponentTest, ThousandDeepTreesRouteDrawAndGo) {
  Container* level = root.get();
  std::vector<Container*> chain;
  for (int i = 0; i < 1000; ++i) {
    auto* next = new Container("box");
    next->bounds = {1, 1, 2000, 2000};
    level->AppendChild(next);
    chain.push_back(next);
    level = next;
  }
  auto* leaf = AddProbe<LeafProbe>(*level, "leaf", {0, 0, 10, 10});
  Send(kEventMouseMove, 1005, 1005);
  Send(kEventLeftDown, 1005, 1005);
  EXPECT_EQ(log.back(), "leaf 5(5,5)");
  EXPECT_EQ(root->GetFocused(), leaf);
  EXPECT_EQ(root->GetComponentAt(1005, 1005), leaf);
  std::vector<std::string> classes;
  leaf->GetStyleClasses(classes);
  EXPECT_EQ(classes.size(), 1002u);
  root->Draw();
  chain[500]->DeleteLater();
  Send(kEventMouseMove, 0, 0);
  EXPECT_EQ(chain[499]->children.size(), 0u);
}

}  // namespace
