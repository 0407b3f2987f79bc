// Tabs and notebooks: the icon zones of a tab, the bar's selected index, the indent, and what a
// notebook hands its pages.
#include "gui/widgets/notebook.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

// Feeds hand-made mouse events straight to tabs, bars and notebooks and checks which callback,
// index or page answers. SendAt skips the root's dispatch, so the coordinates given are those the
// target itself receives, and the tests send a move before a press where hovering could matter.
// Bars and notebooks are made on the heap and handed to the fixture's root, while most pages are
// probes on the stack that write what they hear into the fixture's log. The later tests follow a
// page and its notebook through both orders of destruction.
class NotebookTest : public WidgetTest {
protected:
  static void SendAt(Component& target, int32_t type, int x, int y) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    target.HandleEvent(&event);
  }
};

TEST_F(NotebookTest, AClosablePinnableTabChoosesByWhereItIsPressed) {
  struct Case {
    int x;
    const char* expected;
  };
  // On a tab 100 wide, 76 still belongs to the body while 80 is the pin and 90 the close icon.
  // Each case builds a new tab and compares the whole string, so a press that ran two callbacks
  // would fail too.
  for (const Case& c : std::vector<Case>{{90, "close"}, {80, "pin"}, {76, "click"}, {5, "click"}}) {
    std::string heard;
    TabButton tab("Tab", "notebookButton", [&] { heard += "click"; }, 0);
    tab.SetClosable(true);
    tab.SetPinnable(true);
    tab.pinCallbacks.push_back([&] { heard += "pin"; });
    tab.closeCallbacks.push_back([&] { heard += "close"; });
    tab.bounds = {0, 0, 100, 25};
    SendAt(tab, kEventMouseMove, c.x, 10);
    SendAt(tab, kEventLeftDown, c.x, 10);
    EXPECT_EQ(heard, c.expected) << "x " << c.x;
    SendAt(tab, kEventMouseLeave, 0, 0);
    // The leave must clear both flags, whichever one the move had set; otherwise an icon would
    // stay lit after the pointer has gone.
    EXPECT_FALSE(tab.pinHovered || tab.closeHovered);
  }
}

TEST_F(NotebookTest, TheIconZonesDoNothingWhenTheTabHasNoIcons) {
  int clicks = 0;
  TabButton tab("Tab", "notebookButton", [&] { ++clicks; }, 0);
  tab.bounds = {0, 0, 100, 25};
  // Both positions lie towards the right end, where icons would sit. Without icons each press is
  // an ordinary click, hence two.
  for (int x : {95, 80}) {
    SendAt(tab, kEventMouseMove, x, 10);
    SendAt(tab, kEventLeftDown, x, 10);
  }
  EXPECT_EQ(clicks, 2);
}

TEST_F(NotebookTest, ClickingTheThirdTabSetsTheBarsIndexWithoutASelectedLook) {
  auto* bar = new TabBar(false, "notebookTab", "notebookButton");
  bar->bounds = {0, 0, 600, 25};
  root->AppendChild(bar);
  for (const char* name : {"one", "two", "three"}) bar->AddButton(new TabButton(name, "notebookButton", nullptr, 0));
  ASSERT_EQ(bar->GetChildren().size(), 3u);
  auto* third = static_cast<TabButton*>(bar->GetChildren()[2]);
  EXPECT_GT(third->bounds.x, bar->GetChildren()[1]->bounds.x) << "laid out in a row";
  // The event bypasses the bar, so 5,5 is inside the third tab itself. The tab reports to its bar,
  // whose zero-based index becomes 2.
  SendAt(*third, kEventLeftDown, 5, 5);
  EXPECT_EQ(bar->selected, 2);
  // The index and a tab's selected flag are separate state: moving the first leaves the second
  // false on all three.
  for (Component* tab : bar->GetChildren()) EXPECT_FALSE(static_cast<TabButton*>(tab)->selected);
  bar->CalcMinSize();
  EXPECT_EQ(bar->minSize.height, third->minSize.height);
  EXPECT_EQ(bar->minSize.width, kSizeNotSet);
  TabBar empty(true, "notebookTab", "notebookButton");
  empty.CalcMinSize();
  EXPECT_EQ(empty.minSize.width, TabBar::kThickness) << "a bar without tabs keeps its thickness";
}

TEST_F(NotebookTest, TheIndentGrowsTheLeftMarginOnce) {
  SetUiScale(2.0f);
  TabButton tab("Indented", "notebookButton", nullptr, 3);
  // Measuring can happen repeatedly. An indent of 3 at scale 2 gives a margin of 6, and adding it
  // on each of the four calls would give 24.
  for (int i = 0; i < 4; ++i) tab.CalcMinSize();
  EXPECT_EQ(tab.marginLeft, 6.0f);
  EXPECT_EQ(tab.minSize.width, static_cast<float>(tab.TextWidth("Indented")) + tab.HorizontalPadding());
}

TEST_F(NotebookTest, TheSelectedPageHearsEventsInItsOwnCoordinatesUnderTheBar) {
  auto* notebook = new Notebook;
  notebook->bounds = {0, 0, 400, 300};
  root->AppendChild(notebook);
  // These pages are destroyed before the root and its notebook, so the notebook has to forget a
  // page that goes first.
  BoxProbe first(log, "first", {}), second(log, "second", {});
  notebook->AddTab("First", &first);
  notebook->AddTab("Second", &second);
  notebook->Layout();
  log.clear();
  EXPECT_EQ(first.bounds.height, 300 - Notebook::kBarHeight);
  // The bar takes the top 25 pixels, so y 125 in the notebook is y 100 in the page; x is
  // unchanged.
  SendAt(*notebook, kEventMouseMove, 50, 125);
  EXPECT_EQ(log, EventLog{"first 13(50,100)"});
  auto* tab = static_cast<TabButton*>(notebook->bar.GetChildren()[1]);
  SendAt(*notebook, kEventMouseMove, static_cast<int>(tab->bounds.x) + 5, 5);
  SendAt(*notebook, kEventLeftDown, static_cast<int>(tab->bounds.x) + 5, 5);
  EXPECT_EQ(notebook->selectedPage, 1);
  log.clear();
  SendAt(*notebook, kEventMouseMove, 10, 40);
  EXPECT_EQ(log, EventLog{"second 13(10,15)"});
  notebook->SetSize(500, 400);
  EXPECT_EQ(second.bounds.width, 500);
  EXPECT_EQ(notebook->bar.bounds.height, Notebook::kBarHeight);
}

TEST_F(NotebookTest, ANotebookWithoutPagesOrWithADeletedPageHandlesNothing) {
  auto* notebook = new Notebook;
  notebook->bounds = {0, 0, 400, 300};
  root->AppendChild(notebook);
  Event move(kEventMouseMove, nullptr);
  move.y = 100;
  EXPECT_FALSE(notebook->HandleEvent(&move));
  notebook->Draw();
  auto* page = new BoxProbe(log, "page", {});
  notebook->AddTab("Page", page);
  // Either a true result or a logged event will do, so the check doesn't depend on what the probe
  // returns.
  EXPECT_TRUE(notebook->HandleEvent(&move) || !log.empty());
  delete page;
  EXPECT_TRUE(notebook->pages.empty());
  log.clear();
  EXPECT_FALSE(notebook->HandleEvent(&move));
  notebook->Draw();
  EXPECT_TRUE(log.empty());
}

TEST_F(NotebookTest, APageOutlivesItsNotebook) {
  BoxProbe page(log, "page", {});
  {
    Notebook notebook;
    notebook.AddTab("Page", &page);
    // Were the notebook to delete its pages, this stack object would be destroyed twice.
    EXPECT_EQ(page.GetParent(), &notebook);
  }
  EXPECT_EQ(page.GetParent(), nullptr);
}

}  // namespace
