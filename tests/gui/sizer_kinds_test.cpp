// What the row, grid and form sizers do beyond their cells (those are in the sizer-dump table
// and its model): moving between components, clearing, deleting, owning nested sizers, and
// very many entries.
#include "gui/align_sizer.h"
#include "gui/container.h"
#include "gui/form_sizer.h"
#include "gui/gui_state.h"
#include "gui/grid_sizer.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

/// A row that counts its deletions.
class CountedSizer : public AlignSizer {
public:
  explicit CountedSizer(int& deleted) : AlignSizer(kHorizontal), deleted_(deleted) {}
  // Counts through a reference, so a test can see the deletion after the sizer itself is gone.
  ~CountedSizer() override { ++deleted_; }

private:
  // The counter belongs to the test and has to outlive the sizer.
  int& deleted_;
};

class SizerKindsTest : public GuiTest {
protected:
  /// A grid sizer in a container under the root.
  GridSizer* GridInRoot() {
    box = new Container("box");
    root->AppendChild(box);
    auto* grid = new GridSizer;
    // From here the container owns the grid, which goes when the container does.
    box->SetSizer(grid);
    return grid;
  }
  Container* box = nullptr;
  int deleted = 0;
};

TEST_F(SizerKindsTest, TheNextComponentFollowsTheEntriesAndEndsAtANestedSizersEnd) {
  auto* box = new Container("box");
  root->AppendChild(box);
  auto* row = new AlignSizer(AlignSizer::kHorizontal);
  box->SetSizer(row);
  auto* a = new Component("a");
  auto* b = new Component("b");
  auto* c = new Component("c");
  row->Add(a, -1, 0);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  // The column joins the row before it is filled: that is how it gets its container, and Add makes
  // b and c children of that container.
  row->AddSizer(column, -1, 0);
  column->Add(b, -1, 0);
  column->Add(c, -1, 0);
  EXPECT_EQ(column->GetContainer(), box);
  EXPECT_EQ(column->parent, row);
  EXPECT_EQ(b->GetParent(), box) << "a nested sizer's components are its container's children";
  EXPECT_EQ(column->GetNextComponent(b), c);
  EXPECT_EQ(column->GetNextComponent(c), nullptr) << "a row answers none after a nested sizer";
  EXPECT_EQ(row->GetNextComponent(a), nullptr) << "the next entry holds a sizer, not a component";
  EXPECT_EQ(row->GetNextComponent(b), nullptr) << "not its own entry";
}

TEST_F(SizerKindsTest, ClearingDeletesTheNestedSizersAndKeepsTheComponents) {
  GridSizer* grid = GridInRoot();
  auto* kept = new Component("kept");
  grid->Add(kept, 0, 0, 7);
  EXPECT_EQ(grid->entries[0].flags, 7);
  grid->AddSizer(new CountedSizer(deleted), 1, 0, 0);
  grid->Clear();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(grid->entries.empty());
  EXPECT_TRUE(box->HasChild(kept));

  auto* row = new AlignSizer(AlignSizer::kVertical);
  // The box already has the grid as its sizer, so this row is just lent the container and stays
  // the test's to delete.
  row->container = box;
  row->AddSizer(new CountedSizer(deleted), -1, 0);
  row->Clear();
  EXPECT_EQ(deleted, 2);
  delete row;
}

TEST_F(SizerKindsTest, DeleteAllTakesTheComponentsOutAndDeletesThemLater) {
  GridSizer* grid = GridInRoot();
  auto* gone = new Component("gone");
  grid->Add(gone, 0, 0, 0);
  grid->AddSizer(new CountedSizer(deleted), 0, 1, 0);
  // The nested sizer is deleted at once, while the component leaves its container now and waits in
  // PendingDeletes. The next dispatched event empties that list, so gone is not to be used after
  // DispatchEvent.
  grid->DeleteAll();
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(box->HasChild(gone));
  ASSERT_EQ(PendingDeletes().size(), 1u);
  EXPECT_EQ(PendingDeletes()[0], gone);
  Event move(kEventMouseMove, nullptr);
  root->DispatchEvent(&move);
  EXPECT_TRUE(PendingDeletes().empty());
}

TEST_F(SizerKindsTest, EverySizerKindDeletesItsNestedSizersWithItself) {
  {
    // On the stack and outside the root, so the end of the block destroys it and the sizers under
    // it. The three counted sizers sit at different depths: in the form, in the grid inside it,
    // and in the row inside that grid.
    Container owner("box");
    owner.bounds = {0, 0, 100, 100};
    auto* form = new FormSizer;
    owner.SetSizer(form);
    form->AddSizerRow(new CountedSizer(deleted), nullptr);
    auto* grid = new GridSizer;
    form->AddSizerRow(grid, new Component("label"));
    grid->AddSizer(new CountedSizer(deleted), 0, 0, 0);
    auto* row = new AlignSizer(AlignSizer::kHorizontal);
    grid->AddSizer(row, 1, 0, 0);
    row->AddSizer(new CountedSizer(deleted), -1, 0);
  }
  EXPECT_EQ(deleted, 3);
}

TEST_F(SizerKindsTest, AHundredThousandEntriesLayOutWithoutDivisionByZero) {
  constexpr int kEntries = 100000;
  Container owner("box");
  owner.bounds = {0, 0, 1000, 50};
  auto* row = new AlignSizer(AlignSizer::kHorizontal);
  owner.SetSizer(row);
  std::vector<Component*> cells;
  for (int i = 0; i < kEntries; ++i) {
    auto* c = new Component("c");
    // Even cells have a minimum width of 0 and odd ones none, so both kinds meet a share of 0.
    c->minSize = {i % 2 ? kSizeNotSet : 0.0f, kSizeNotSet};
    // Straight into the lists: the container's duplicate check would make adding quadratic.
    row->entries.push_back({c, nullptr, i, 0});
    // Entry, child list and parent pointer are filled by hand here and have to agree.
    owner.children.push_back(c);
    c->parent = &owner;
    cells.push_back(c);
  }
  row->Layout();
  EXPECT_EQ(cells[0]->bounds.width, 0) << "the share is 1000 / 100000 = 0, and a minimum of 0 is not below it";
  EXPECT_EQ(cells.back()->bounds.width, 0);
  row->CalcMinSize();
  // A minimum of 0 in half of the cells does not give the row a minimum of its own.
  EXPECT_EQ(row->GetMinSize().width, kSizeNotSet);

  Container gridBox("grid");
  gridBox.bounds = {0, 0, 10, 10};
  auto* grid = new GridSizer;
  gridBox.SetSizer(grid);
  for (int i = 0; i < kEntries; ++i) {
    auto* c = new Component("c");
    // Three columns and 100000 rows: 10 / 100000 gives a row height of 0.
    grid->entries.push_back({i % 3, i, 0, c, nullptr});
    gridBox.children.push_back(c);
    c->parent = &gridBox;
  }
  grid->Layout();
  grid->CalcMinSize();
  EXPECT_EQ(grid->GetMinSize().height, kSizeNotSet) << "no entry has a minimum";
  EXPECT_EQ(gridBox.children.back()->bounds.height, 0);
}

}  // namespace
