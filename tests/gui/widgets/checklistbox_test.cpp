// The check list box: toggling on the check column by a release only, its handlers, the rows
// and bits growing together, and missing rows.
#include "gui/widgets/checklistbox.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <string>
#include <vector>

namespace {

// All handlers write to one log, `calls`, so a test checks both which of them ran and in what
// order.
class CheckListBoxTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    list = new CheckListBox;
    for (const char* text : {"alpha", "bravo", "charlie", "delta"}) list->AddItem(text);
    list->bounds = {10, 10, 300, 400};
    // The root owns the list from here on; `list` dangles once the root is reset.
    root->AppendChild(list);
    list->Layout();
    list->checkChangedHandlers.push_back([this](int row) { calls.push_back("checked " + std::to_string(row)); });
    // A second handler for the same change proves that the handlers run in the order they were
    // added.
    list->checkChangedHandlers.push_back([this](int row) { calls.push_back("then " + std::to_string(row)); });
    list->activateHandlers.push_back([this](int value) { calls.push_back("activate " + std::to_string(value)); });
    list->AddHandler(kEventLeftUp, [this](Event*) {
      calls.push_back("list box release");
      return false;
    });
  }
  // Two pixels below the row's top is inside the row and not on its edge. Row 4, one past the
  // last, gives a point below all the rows.
  int RowY(int64_t row) { return list->GetRowTop(row) + 2; }
  // One character per row, row 0 first: `0010` means that only row 2 is checked.
  std::string Checks() const {
    std::string bits;
    for (size_t row = 0; row < list->items.size(); ++row) bits += list->IsChecked(row) ? '1' : '0';
    return bits;
  }

  CheckListBox* list = nullptr;
  std::vector<std::string> calls;
};

TEST_F(CheckListBoxTest, OnlyAReleaseOnTheCheckColumnOfARowTogglesIt) {
  struct Case {
    const char* what;
    int32_t type;
    int x;
    int64_t row;  ///< 4: below the last row
    const char* checks;
    std::vector<std::string> calls;
  };
  // The check column ends between x 34 and 35, although the list's bounds start at x 10. The check
  // handlers run before the handler registered for the release, which still runs whether or not a
  // row was toggled.
  const std::vector<Case> cases = {
      {"release at 34 on row 2", kEventLeftUp, 34, 2, "0010", {"checked 2", "then 2", "list box release"}},
      {"release at 35", kEventLeftUp, 35, 2, "0000", {"list box release"}},
      {"press on the check column: the list box selects", kEventLeftDown, 10, 2, "0000", {"activate 0"}},
      {"release below the last row", kEventLeftUp, 10, 4, "0000", {"list box release"}},
  };
  for (const Case& c : cases) {
    // The checks are reset before the log is cleared, so the log holds only what the event caused.
    // The selection is not reset and carries over to later cases, which matters when adding
    // another press.
    for (size_t row = 0; row < list->items.size(); ++row) list->SetChecked(row, false);
    calls.clear();
    SendTo(*list, c.type, c.x, RowY(c.row));
    EXPECT_EQ(Checks(), c.checks) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
  }
  // x 0 is the leftmost point of the check column. The last case leaves all rows unchecked, so row
  // 1 goes on and then off.
  SendTo(*list, kEventLeftUp, 0, RowY(1));
  SendTo(*list, kEventLeftUp, 0, RowY(1));
  EXPECT_EQ(Checks(), "0000") << "a second release takes the mark off again";
}

// The press at x 100 is right of the check column: it selects row 3 and the release toggles
// nothing. The activate handlers get 0 and not the row, so they must ask GetSelection for it.
TEST_F(CheckListBoxTest, ASelectionChangeTellsTheActivateHandlersZero) {
  SendTo(*list, kEventLeftDown, 100, RowY(3));
  SendTo(*list, kEventLeftUp, 100, RowY(3));
  EXPECT_EQ(list->GetSelection(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"activate 0", "list box release"}));
  EXPECT_EQ(Checks(), "0000");
}

TEST_F(CheckListBoxTest, RowsAndBitsGrowAndShrinkTogetherAndMissingRowsAreLeftAlone) {
  list->SetChecked(1, true);
  EXPECT_EQ(Checks(), "0100");
  // Index 4 equals the row count and is the first invalid one. Reading it gives false, and setting
  // it or 1000 must not enlarge `checked`.
  EXPECT_FALSE(list->IsChecked(4)) << "the row count";
  list->SetChecked(4, true);
  list->SetChecked(1000, true);
  EXPECT_EQ(list->checked.size(), 4u);
  list->SetItemText(9, "none");
  // A missing row reads as an empty string, not as a null pointer.
  EXPECT_STREQ(list->GetItemText(9), "");
  list->SetItemText(1, "beta");
  EXPECT_STREQ(list->GetItemText(1), "beta");
  EXPECT_STREQ(list->GetText(1), "beta");

  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
  list->AddItem("new");
  EXPECT_EQ(Checks(), "0") << "a row added after Clear starts unchecked";
}

TEST_F(CheckListBoxTest, ItIsItsOwnProviderThatDrawsItsRowsAndNeitherMovesNorEditsThem) {
  // The list is its own data provider through a base class, so the cast gives the address of that
  // part for the comparison.
  EXPECT_EQ(list->GetProvider(), static_cast<DataProvider*>(list));
  EXPECT_EQ(list->DataProvider::owner, nullptr);
  EXPECT_FALSE(list->editable);
  EXPECT_FALSE(list->filtered);
  EXPECT_TRUE(list->OwnerDraw(20));
  EXPECT_EQ(list->checkBoxStyle.GetParent(), list);
  list->SetChecked(0, true);
  // MoveRow and SetText leave texts and checks as they were; SetItemText is the call that changes
  // a row's text.
  list->MoveRow(0, 3);
  list->SetText(1, "edited");
  EXPECT_EQ(list->items, (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(Checks(), "1000");
  root.reset();  // deletes the list once, with its provider part
}

}  // namespace
