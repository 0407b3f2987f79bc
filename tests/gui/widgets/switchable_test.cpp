// The switchable component's exchange and deferred deletion, and the resizer handle's drag.
#include "gui/widgets/switchable.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

/// Says when it goes.
class Mortal : public LeafProbe {
public:
  // The flag is held by reference and written in the destructor, so it must outlive the object.
  Mortal(EventLog& log, const std::string& name, bool& gone) : LeafProbe(log, name, {}), gone_(gone) {}
  ~Mortal() override { gone_ = true; }

private:
  bool& gone_;
};

TEST_F(WidgetTest, AnOwnedOldComponentLivesUntilTheNextEvent) {
  EventLog log;
  auto* holder = new BoxProbe(log, "holder", {0, 0, 300, 200});
  root->AppendChild(holder);
  bool firstGone = false, secondGone = false;
  auto* first = new Mortal(log, "first", firstGone);
  // True hands the component over to the switchable, which then has to delete it.
  auto* switchable = new SwitchableComponent(first, true);
  switchable->bounds = {10, 20, 100, 50};
  holder->AppendChild(switchable);
  switchable->Layout();
  // What is shown takes the switchable's place in the layout: its position and size, and also its
  // parent, so the holder and not the switchable is the parent.
  EXPECT_EQ(first->bounds.x, 10);
  EXPECT_EQ(first->GetParent(), holder);
  first->FireChangeEvent();  // the holder now holds it as focused
  EXPECT_EQ(holder->focused, first);
  log.clear();
  // The exchange tells the holder that the focus is lost, and the holder passes this on to the old
  // component. That one must therefore still be alive, which is why its deletion waits.
  switchable->SetComponent(new Mortal(log, "second", secondGone));
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "holder 1") << "FocusLost without a source";
  EXPECT_EQ(log[1], "first 1") << "passed on to the focused old component";
  EXPECT_FALSE(firstGone);
  EXPECT_EQ(holder->focused, nullptr);
  Event event(kEventMouseMove, nullptr);
  // An event dispatched through the root is what ends the wait. It deletes the replaced component
  // and leaves the shown one alone.
  root->DispatchEvent(&event);
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(secondGone);
  switchable->Layout();
  EXPECT_EQ(switchable->GetShown()->bounds.width, 100);
  EXPECT_EQ(switchable->GetShown()->GetParent(), holder);
  // Taken out by hand and deleted while the flags are still in scope; the owned second component
  // goes with it.
  holder->RemoveChild(switchable);
  delete switchable;
  EXPECT_TRUE(secondGone);
}

TEST_F(WidgetTest, ASwitchableGoneBeforeTheNextEventTakesItsOldComponentAlong) {
  EventLog log;
  bool firstGone = false, secondGone = false;
  auto* switchable = new SwitchableComponent(new Mortal(log, "first", firstGone), true);
  root->AppendChild(switchable);
  switchable->SetComponent(new Mortal(log, "second", secondGone));
  // No event has been dispatched since the exchange, so the first component is still waiting for
  // its deletion. Resetting the root inside the test lets both destructors write to flags that
  // still exist.
  root.reset();
  EXPECT_TRUE(firstGone);
  EXPECT_TRUE(secondGone);
}

TEST_F(WidgetTest, ASwitchableForwardsToWhatItShows) {
  EventLog log;
  bool gone = false;
  // Declared outside the inner block so that it outlives the switchable. If the switchable deleted
  // what it doesn't own, the flag would already be set when the block ends.
  Mortal later(log, "later", gone);
  {
    LeafProbe shown(log, "shown", {});
    SwitchableComponent switchable(&shown, false);
    SendTo(switchable, kEventLeftDown, 3, 4);
    EXPECT_EQ(log, EventLog{"shown 5(3,4)"});
    // A hit test returns the shown component, not the switchable around it.
    EXPECT_EQ(switchable.GetComponentAt(1, 1), &shown);
    switchable.SetComponent(&later);
  }
  EXPECT_FALSE(gone) << "not owned: the switchable deletes nothing";
}

TEST_F(WidgetTest, APressOnASwitchableLeavesTheFocusOfItsLevelAlone) {
  auto* holder = AddProbe<BoxProbe>(*root, "holder", {0, 0, 300, 200});
  auto* other = AddProbe<LeafProbe>(*holder, "other", {150, 0, 100, 100});
  LeafProbe shown(log, "shown", {});
  auto* switchable = new SwitchableComponent(&shown, false);
  switchable->bounds = {0, 0, 100, 100};
  holder->AppendChild(switchable);
  switchable->Layout();
  other->FireChangeEvent();
  // The move puts the pointer over the switchable first, and clearing the log afterwards leaves
  // the press on its own.
  Send(kEventMouseMove, 10, 10);
  log.clear();
  Send(kEventLeftDown, 10, 10);
  EXPECT_EQ(log, (EventLog{"holder 5(10,10)", "shown 5(10,10)"})) << "no change before the press";
  // The press reaches the shown component, yet the holder's focus stays where the change event put
  // it.
  EXPECT_EQ(holder->focused, other);
  // The shown component is on the stack and not owned, so the switchable is removed and deleted
  // before it goes out of scope.
  holder->RemoveChild(switchable);
  delete switchable;
}

TEST_F(WidgetTest, AnInvertedResizerShrinksItsTargetButNotBelowItsBase) {
  struct Case {
    bool invert;
    bool press;
    int drag;
    float width;
  };
  // From a width of 150, an inverted drag by 40 gives 110, and one by 80 would give 70 but stops
  // at the base of 100. Without inversion 40 is added, giving 190, and without a press the width
  // stays at 150.
  for (const Case& c : std::vector<Case>{{true, true, 40, 110}, {true, true, 80, 100}, {false, true, 40, 190},
                                         {true, false, 40, 150}}) {
    auto* target = new Container("target");
    target->baseMinSize.width = 100;
    target->minSize.width = 150;
    root->AppendChild(target);
    ResizerHandle handle(target, 0, c.invert);
    EXPECT_EQ(handle.minSize.width, ResizerHandle::kThickness);
    EXPECT_EQ(handle.cursorKind, kCursorSizeWE);
    if (c.press) SendTo(handle, kEventLeftDown, 0, 0);
    // A move counts as handled even when no drag is under way.
    EXPECT_TRUE(SendTo(handle, kEventMouseMove, c.drag, 0));
    if (c.press) SendTo(handle, kEventLeftUp, c.drag, 0);
    EXPECT_EQ(target->minSize.width, c.width) << "invert " << c.invert << " drag " << c.drag;
    EXPECT_FALSE(handle.dragging);
  }
}

}  // namespace
