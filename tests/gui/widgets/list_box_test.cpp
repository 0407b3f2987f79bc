// The list box over both string providers: selection by clicks, shift and command, drops,
// keys, type-ahead, the in-place editor, hidden rows, and bad input.
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <numeric>
#include <sstream>

namespace {

const std::vector<std::string> kRows = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};

/// A provider that logs its moves and the selections it is told.
template <class TProvider>
class Recording : public TProvider {
public:
  explicit Recording(std::vector<std::string>& calls) : calls_(calls) {}
  void MoveRow(int64_t from, int64_t to) override {
    calls_.push_back("MoveRow(" + std::to_string(from) + "," + std::to_string(to) + ")");
    TProvider::MoveRow(from, to);
  }
  void SetText(int64_t row, const std::string& text) override {
    calls_.push_back("SetText(" + std::to_string(row) + "," + text + ")");
    TProvider::SetText(row, text);
  }
  void SelectionChanged(const std::vector<int64_t>& selection) override {
    calls_.push_back("Selection(" + std::to_string(selection.size()) + ")");
    TProvider::SelectionChanged(selection);
  }
  bool IsRowVisible(int64_t row) override { return row != hiddenRow; }

  int64_t hiddenRow = -1;

private:
  std::vector<std::string>& calls_;
};

void Fill(StringVecDataProvider& provider, const std::vector<std::string>& rows) { provider.items = rows; }
void Fill(StringVoidVecDataProvider& provider, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) provider.AddItem(rows[i], reinterpret_cast<void*>(i + 1));
}

struct Click {
  bool shift = false;
  bool command = false;
};

template <class TProvider>
class ListBoxTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Make(kRows);
  }
  void Make(const std::vector<std::string>& rows) {
    if (list) delete list;
    provider = new Recording<TProvider>(calls);
    Fill(*provider, rows);
    list = new ListBox(provider);
    list->bounds = {10, 10, 300, 1000};
    root->AppendChild(list);
    list->Layout();
  }
  /// A point inside the row (the row count: below the last row).
  int RowY(int64_t row) { return list->GetRowTop(row) + 2; }
  bool Send(int32_t type, int y, bool left = false, Click mods = {}, int32_t code = 0) {
    Event event(type, nullptr);
    event.x = 20;
    event.y = y;
    event.left = left;
    event.shift = mods.shift;
    event.control = mods.command;
    event.code = code;
    return list->HandleEvent(&event);
  }
  void ClickAt(int y, Click mods = {}) {
    Send(kEventMouseMove, y);
    Send(kEventLeftDown, y, true, mods);
    Send(kEventLeftUp, y, false, mods);
  }
  void ClickRow(int64_t row, Click mods = {}) { ClickAt(RowY(row), mods); }
  void Key(int32_t code) { Send(kEventKeyDown, 0, false, {}, code); }
  void Type(const std::string& text) {
    for (unsigned char c : text) Send(kEventTextInput, 0, false, {}, c);
  }
  /// "rows | selection", the golden of each step.
  std::string State() {
    std::ostringstream out;
    for (int64_t row = 0; row < provider->GetCount(); ++row) out << (row ? " " : "") << provider->GetText(row);
    out << " |";
    for (int64_t row : list->GetSelectionList()) out << " " << row;
    return out.str();
  }

  std::vector<std::string> calls;
  Recording<TProvider>* provider = nullptr;
  ListBox* list = nullptr;
};

using Providers = ::testing::Types<StringVecDataProvider, StringVoidVecDataProvider>;
TYPED_TEST_SUITE(ListBoxTest, Providers);

TYPED_TEST(ListBoxTest, ClicksShiftAndCommandFollowTheGoldenSession) {
  const std::string rows = "alpha bravo charlie delta echo foxtrot golf |";
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string golden;
  };
  const std::vector<Step> steps = {
      {"click row 5", [this] { this->ClickRow(5); }, rows + " 5"},
      {"shift from 5 to 2", [this] { this->ClickRow(2, {true, false}); }, rows + " 2 3 4 5"},
      {"command on 3", [this] { this->ClickRow(3, {false, true}); }, rows + " 2 4 5"},
      {"press and release on a selected row", [this] { this->ClickRow(4); }, rows + " 4"},
      {"click row 2", [this] { this->ClickRow(2); }, rows + " 2"},
      {"shift from 2 to 5", [this] { this->ClickRow(5, {true, false}); }, rows + " 2 3 4 5"},
      {"click above row 0", [this] { this->ClickAt(0); }, rows + " 0"},
      {"click below the last row", [this] { this->ClickRow(7); }, rows},
      {"shift below the last row", [this] { this->ClickRow(7, {true, false}); }, rows},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(this->State(), step.golden) << step.what;
  }
  EXPECT_EQ(this->calls.back(), "Selection(0)") << "the provider hears of the empty selection";
}

TYPED_TEST(ListBoxTest, DroppingMovesTheSelectedRowsBeforeTheTargetAndKeepsThemSelected) {
  struct Case {
    std::vector<int64_t> selected;
    int64_t hover;  // -1: below the last row
    std::vector<std::string> moves;
    std::string golden;
  };
  const std::vector<Case> cases = {
      {{1, 3}, 4, {"MoveRow(1,4)", "MoveRow(2,4)"}, "alpha charlie bravo delta echo foxtrot golf | 2 3"},
      {{2, 4}, 0, {"MoveRow(2,0)", "MoveRow(4,1)"}, "charlie echo alpha bravo delta foxtrot golf | 0 1"},
      {{1, 5}, 3, {"MoveRow(1,3)", "MoveRow(5,3)"}, "alpha charlie bravo foxtrot delta echo golf | 2 3"},
      {{0, 2}, -1, {"MoveRow(0,7)", "MoveRow(1,7)"}, "bravo delta echo foxtrot golf alpha charlie | 5 6"},
      {{0, 1}, 6, {"MoveRow(0,6)", "MoveRow(0,6)"}, "charlie delta echo foxtrot alpha bravo golf | 4 5"},
      {{2, 3}, 3, {"MoveRow(2,3)", "MoveRow(3,3)"}, "alpha bravo charlie delta echo foxtrot golf | 2 3"},
  };
  for (const Case& c : cases) {
    this->Make(kRows);
    this->list->selection = c.selected;
    this->list->hoverRow = c.hover;
    this->calls.clear();
    this->list->MoveSelectionTo();
    EXPECT_EQ(this->calls, c.moves) << c.golden;
    EXPECT_EQ(this->State(), c.golden);
  }
}

TYPED_TEST(ListBoxTest, ADragOfTwoRowsDropsThemOnTheRowUnderTheMouse) {
  this->ClickRow(1);
  this->ClickRow(3, {false, true});
  this->Send(kEventMouseMove, this->RowY(1));
  this->Send(kEventLeftDown, this->RowY(1), true);
  EXPECT_TRUE(this->list->dragging);
  this->Send(kEventMouseMove, this->RowY(4), true);
  this->calls.clear();
  this->Send(kEventLeftUp, this->RowY(4));
  EXPECT_FALSE(this->list->dragging);
  EXPECT_EQ(this->calls, (std::vector<std::string>{"MoveRow(1,4)", "MoveRow(2,4)"}));
  EXPECT_EQ(this->State(), "alpha charlie bravo delta echo foxtrot golf | 2 3");
}

TYPED_TEST(ListBoxTest, TheEditorOpensWithTheRowTextAndCommitsOrCancels) {
  this->provider->editable = true;
  int cancelled = 0, committed = 0;
  this->list->editCancelledCallbacks.push_back([&] { ++cancelled; });
  this->list->editCommittedCallbacks.push_back([&] { ++committed; });
  this->ClickRow(2);
  this->Key(kKeyReturn);
  ASSERT_TRUE(this->list->IsEditing());
  EXPECT_EQ(this->list->editor.GetText(), "charlie");
  EXPECT_EQ(this->list->editor.bounds.y, this->list->GetRowTop(2));
  this->Type("X");
  this->calls.clear();
  this->Key(kKeyEscape);
  EXPECT_FALSE(this->list->IsEditing());
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(this->calls.empty()) << "Escape calls no SetText";

  struct Commit {
    int32_t opener;
    std::function<void()> commit;
    const char* what;
  };
  const std::vector<Commit> commits = {
      {kKeyReturn, [this] { this->Key(kKeyReturn); }, "Return"},
      {kKeyF1 + 1, [this] { this->Key(kKeyPadEnter); }, "keypad Enter"},
      {kKeyReturn, [this] { this->Send(kEventFocusLost, 0); }, "focus loss"},
  };
  for (const Commit& c : commits) {
    this->Key(c.opener);
    ASSERT_TRUE(this->list->IsEditing()) << c.what;
    this->Type("!");
    c.commit();
    EXPECT_FALSE(this->list->IsEditing()) << c.what;
  }
  EXPECT_EQ(this->provider->GetText(2), std::string("charlie!!!"));
  EXPECT_EQ(committed, 3);
  EXPECT_EQ(cancelled, 1);
}

TYPED_TEST(ListBoxTest, AnUneditableProviderOpensNoEditor) {
  this->ClickRow(2);
  this->Key(kKeyReturn);
  this->ClickRow(2);
  EXPECT_FALSE(this->list->IsEditing());
}

TYPED_TEST(ListBoxTest, TypeAheadWrapsAndIgnoresCase) {
  this->Make({"apple", "Banana", "cherry", "berry", "date", "blue", "Avocado"});
  this->ClickRow(5);
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"b", "1"}, {"B", "3"}, {"a", "6"}, {"A", "0"}, {"z", "0"}};
  for (const auto& [typed, golden] : steps) {
    this->Type(typed);
    EXPECT_EQ(std::to_string(this->list->GetSelection()), golden) << "typed " << typed;
  }
}

TYPED_TEST(ListBoxTest, AFilteredProviderSkipsItsHiddenRows) {
  this->provider->filtered = true;
  this->provider->hiddenRow = 2;
  this->ClickRow(1);
  this->Key(kKeyDownArrow);
  EXPECT_EQ(this->list->GetSelection(), 3);
  this->Key(kKeyUpArrow);
  EXPECT_EQ(this->list->GetSelection(), 1);
  EXPECT_EQ(this->list->GetRowTop(3), this->list->GetRowTop(2)) << "row 3 takes the place of the hidden row";
  const int lineTwo = this->list->GetRowHeight() * 2 + 6;
  EXPECT_EQ(this->list->RowAt(lineTwo), 3);
  EXPECT_EQ(this->list->RowAt(this->list->GetRowHeight() * 6 + 6), -1) << "six rows are shown";
}

TYPED_TEST(ListBoxTest, ArrowsStopAtTheEnds) {
  this->ClickRow(0);
  this->Key(kKeyUpArrow);
  EXPECT_EQ(this->list->GetSelection(), 0);
  this->ClickRow(6);
  this->Key(kKeyDownArrow);
  EXPECT_EQ(this->list->GetSelection(), 6);
}

TEST_F(WidgetTest, RowTextsAreCutTo200BytesOnACharacterBoundary) {
  const std::string ascii(300, 'x');
  EXPECT_EQ(CutRowText(ascii.c_str()).size(), 200u);
  std::string wide(199, 'x');
  wide += "\xC3\xA9tail";  // é straddles the limit
  EXPECT_EQ(CutRowText(wide.c_str()), std::string(199, 'x'));
  EXPECT_EQ(CutRowText("short"), "short");
  EXPECT_EQ(CutRowText(nullptr), "");
}

TEST_F(WidgetTest, EmptyAndMissingProvidersHandleEverything) {
  auto* empty = new ListBox(new StringVecDataProvider);
  auto* none = new ListBox(nullptr);
  for (ListBox* list : {empty, none}) {
    list->bounds = {0, 0, 200, 200};
    root->AppendChild(list);
    list->Layout();
    list->CalcMinSize();
    list->Draw();
    list->selection = {3};  // left over from rows that are gone
    for (int32_t type : {kEventMouseMove, kEventLeftDown, kEventLeftUp, kEventDoubleClick, kEventMouseLeave})
      SendTo(*list, type, 5, 5);
    for (int32_t code : {kKeyUpArrow, kKeyDownArrow, kKeyReturn}) {
      Event key(kEventKeyDown, nullptr);
      key.code = code;
      list->HandleEvent(&key);
    }
    Event text(kEventTextInput, nullptr);
    text.code = 'a';
    list->HandleEvent(&text);
    list->MoveSelectionTo();
    list->BeginEdit();
    EXPECT_FALSE(list->IsEditing());
  }
  EXPECT_EQ(none->RowAt(5), -1);
  EXPECT_EQ(none->minSize.height, kSizeNotSet);
  EXPECT_TRUE(empty->GetSelectionList().empty());
}

TEST_F(WidgetTest, AHundredThousandRowsDrawOnlyTheRowsInView) {
  auto* provider = new StringVecDataProvider;
  provider->items.resize(100000);
  for (size_t i = 0; i < provider->items.size(); ++i) provider->items[i] = "row " + std::to_string(i);
  auto* list = new ListBox(provider);
  auto* pane = new ScrollPane(list);
  pane->bounds = {0, 0, 300, 400};
  root->AppendChild(pane);
  pane->Layout();
  const int height = list->GetRowHeight();
  ASSERT_GT(height, 0);
  EXPECT_EQ(list->minSize.height, static_cast<float>(height * 100000 + 4));
  pane->ScrollTo(-1, height * 100000);
  list->Draw();
  const int64_t inView = 400 / height + 3;
  EXPECT_LE(list->LastFrameRowVisits(), inView);
  EXPECT_LE(list->rowCaches.size(), 100000u);
  EXPECT_EQ(list->RowAt(400 - 10), 99999);
  list->ToggleSelection(0, true);
  EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(WidgetTest, ASelectionAtTheEndScrollsTheListToIt) {
  auto* provider = new StringVecDataProvider;
  for (int i = 0; i < 100; ++i) provider->AddItem("row " + std::to_string(i));
  auto* list = new ListBox(provider);
  auto* pane = new ScrollPane(list);
  pane->bounds = {0, 0, 300, 200};
  root->AppendChild(pane);
  pane->Layout();
  list->Select(10);
  list->ToggleSelection(60, false);
  EXPECT_LT(list->scrollOffset.y, 0);
  const int top = list->GetRowTop(60);
  EXPECT_GE(top, 0);
  EXPECT_LE(top, 200 - list->GetRowHeight());
  EXPECT_EQ(pane->scrollStep, 3 * list->GetRowHeight());
}

TEST_F(WidgetTest, TheStringProvidersMoveTextsAndKeepUserPointers) {
  StringVoidVecDataProvider provider;
  provider.AddItem("a", reinterpret_cast<void*>(1));
  provider.AddItem("b", reinterpret_cast<void*>(2));
  provider.AddItem("c", reinterpret_cast<void*>(3));
  provider.MoveRow(0, 3);
  EXPECT_EQ(std::string(provider.GetText(2)), "a");
  EXPECT_EQ(provider.GetData(0), reinterpret_cast<void*>(1)) << "the pointers stay";
  provider.MoveRow(5, 0);
  provider.MoveRow(0, -1);
  EXPECT_EQ(std::string(provider.GetText(0)), "b");
  EXPECT_EQ(provider.GetData(7), nullptr);
  EXPECT_STREQ(provider.GetText(-1), "");

  StringVecDataProvider strings;
  int told = -1;
  strings.selectionCallbacks.push_back([&](int row) { told = row; });
  strings.SelectionChanged({2, 3});
  EXPECT_EQ(told, -1) << "two rows are not one selection";
  strings.SelectionChanged({4});
  EXPECT_EQ(told, 4);
}

}  // namespace
