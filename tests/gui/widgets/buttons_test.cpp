// Buttons, check boxes, radio buttons and the radio button collector: captions, clicks,
// toggles, enable conditions and the collector's grid.
#include "gui/widgets/buttons.h"
#include "gui/widgets/radio_collector.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

using ButtonsTest = WidgetTest;

// Only a first ampersand counts, and only one is removed: `&&x` keeps its second and `F&ile` is
// untouched. `&A` is exactly two bytes long and so stays whole.
TEST_F(ButtonsTest, ALeadingAmpersandIsDroppedFromCaptionsOfMoreThanTwoBytes) {
  const std::pair<const char*, const char*> cases[] = {
      {"&File", "File"}, {"&A", "&A"}, {"&", "&"}, {"&&x", "&x"}, {"F&ile", "F&ile"}, {"", ""}};
  for (const auto& [given, shown] : cases) {
    Button button(given);
    EXPECT_EQ(button.GetText(), shown) << given;
  }
}

TEST_F(ButtonsTest, AButtonClicksOnlyWhileEnabled) {
  Button button("Go");
  int clicks = 0;
  int handled = 0;
  button.clickCallbacks.push_back([&] { ++clicks; });
  // The handler returns false, so the true from the first release must come from the button
  // itself, which consumes the click before the handlers see it. Once disabled, the button runs no
  // click callbacks and the result is the handler's false.
  button.AddHandler(kEventLeftUp, [&](Event*) {
    ++handled;
    return false;
  });
  EXPECT_TRUE(SendTo(button, kEventLeftUp));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(handled, 0);
  button.SetEnableCondition([] { return false; });
  // Drawing comes before the check so that the condition has been evaluated by the time `enabled`
  // is read.
  button.Draw();
  EXPECT_FALSE(button.enabled);
  EXPECT_FALSE(SendTo(button, kEventLeftUp));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(handled, 1) << "the click goes to the registered handlers";
}

TEST_F(ButtonsTest, AButtonsMinimumSizeIsItsCaptionInThePaddings) {
  Button button("Caption");
  button.CalcMinSize();
  EXPECT_EQ(button.minSize.width, static_cast<float>(font->GetTextWidth("Caption")) + button.HorizontalPadding());
  EXPECT_EQ(button.minSize.height, static_cast<float>(font->lineHeight) + button.VerticalPadding());
  // A minimum set by hand wins: the second CalcMinSize must leave the width at 50 and not return
  // to the caption's width.
  button.SetMinSize(50, 40);
  button.CalcMinSize();
  EXPECT_EQ(button.minSize.width, 50);
}

// A press only sets `pressed`; the release does the toggling, and it needs no press before it. Of
// the three releases the middle one falls on the caption and is ignored, so the callbacks see true
// and then false. SetChecked changes the state without calling them, and a disabled box ignores
// the release.
TEST_F(ButtonsTest, ACheckBoxTogglesOnlyLeftOfItsLeftPadding) {
  CheckBox box("Option");
  box.bounds = {0, 0, 200, 30};
  // The left padding comes from the style, so the style is applied before the hit position is
  // derived from it.
  box.ApplyStyle();
  const int square = static_cast<int>(box.paddingLeft) - 1;
  std::vector<bool> seen;
  box.toggleCallbacks.push_back([&](bool on) { seen.push_back(on); });
  SendTo(box, kEventLeftDown, square, 10);
  EXPECT_TRUE(box.pressed);
  SendTo(box, kEventLeftUp, square, 10);
  SendTo(box, kEventLeftUp, static_cast<int>(box.paddingLeft) + 10, 10);  // on the caption
  SendTo(box, kEventLeftUp, square, 10);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  box.SetChecked(true);
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(seen.size(), 2u);
  box.Disable();
  SendTo(box, kEventLeftUp, square, 10);
  EXPECT_EQ(seen.size(), 2u);
}

// The second move is only 2 pixels from the first and must still update `lastMouseX`. The handler
// would count itself and return true, so with the count at 0 the true for the key press is the
// box's own answer.
TEST_F(ButtonsTest, ACheckBoxRecordsSmallMovesAndRunsNoHandlers) {
  CheckBox box("x");
  int handled = 0;
  box.AddHandler(-1, [&](Event*) {
    ++handled;
    return true;
  });
  SendTo(box, kEventMouseMove, 30, 5);
  SendTo(box, kEventMouseMove, 32, 5);
  EXPECT_EQ(box.lastMouseX, 32);
  EXPECT_TRUE(SendTo(box, kEventKeyDown));
  EXPECT_EQ(handled, 0);
}

// Unlike a check box, a second release does not toggle: the button stays checked and the callback
// gets true again. The false result leaves the event unconsumed. SetChecked calls no callbacks.
TEST_F(ButtonsTest, ARadioButtonChecksItselfAndPassesTheClickOn) {
  RadioButton button("one");
  std::vector<bool> seen;
  button.clickCallbacks.push_back([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(SendTo(button, kEventLeftUp));
  EXPECT_FALSE(SendTo(button, kEventLeftUp));
  EXPECT_TRUE(button.IsChecked());
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  button.SetChecked(false);
  EXPECT_EQ(seen.size(), 2u);
}

wxArrayString Items(int count) {
  wxArrayString items;
  // Numbering starts at 0, so the number in a text equals the index of its button.
  for (int i = 0; i < count; ++i) items.push_back(TString(L"item ") + TString(std::to_wstring(i).c_str()));
  return items;
}

// The title takes row 0, column 0, and the buttons fill the rows below it from the left: item i
// goes to row 1 + i / columns, column i % columns. With 3 columns item 4 lands in row 2, column 1.
// A column count of 0 puts all the items side by side in row 1.
TEST_F(ButtonsTest, ACollectorPlacesItsButtonsByColumns) {
  struct Case {
    int columns;
    int items;
    std::vector<std::pair<int, int>> cells;  // row, column of each button
  };
  const Case cases[] = {
      {3, 5, {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}},
      {0, 3, {{1, 0}, {1, 1}, {1, 2}}},
      {1, 2, {{1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    RadioButtonCollector collector(c.columns);
    // The last argument is the index checked at the start. Each case has at least two items, so
    // index 1 exists in all of them.
    collector.Set("Title", Items(c.items), 1);
    ASSERT_EQ(collector.GetCount(), c.items);
    const auto& entries = collector.grid->entries;
    // Entry 0 is the title, so button i is entry i + 1. The sizes are asserted because the loop
    // below indexes by them.
    ASSERT_EQ(entries.size(), static_cast<size_t>(c.items) + 1);
    EXPECT_EQ(entries[0].component, collector.title);
    EXPECT_EQ(std::make_pair(entries[0].row, entries[0].column), std::make_pair(0, 0));
    for (int i = 0; i < c.items; ++i) {
      EXPECT_EQ(entries[static_cast<size_t>(i) + 1].component, collector.buttons[static_cast<size_t>(i)]);
      EXPECT_EQ(std::make_pair(entries[static_cast<size_t>(i) + 1].row, entries[static_cast<size_t>(i) + 1].column),
                c.cells[static_cast<size_t>(i)])
          << c.columns << " columns, item " << i;
      EXPECT_EQ(collector.buttons[static_cast<size_t>(i)]->IsChecked(), i == 1);
    }
  }
}

// Clicking the button that is already selected reports its index again, whereas SetSelection moves
// the mark without a callback. A click also takes the mark off the button selected before, here
// index 0 from the first Set.
TEST_F(ButtonsTest, ACollectorSelectsByClickAndReplacesItsButtons) {
  auto* collector = new RadioButtonCollector(2);
  root->AppendChild(collector);
  collector->Set("First", Items(3), 0);
  std::vector<int32_t> selected;
  collector->selectionCallbacks.push_back([&](int32_t index) { selected.push_back(index); });
  SendTo(*collector->buttons[2], kEventLeftUp);
  SendTo(*collector->buttons[2], kEventLeftUp);
  EXPECT_EQ(selected, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(collector->GetSelection(), 2);
  EXPECT_FALSE(collector->buttons[0]->IsChecked());
  collector->SetSelection(1);
  EXPECT_EQ(selected.size(), 2u);
  EXPECT_TRUE(collector->buttons[1]->IsChecked());

  // A second Set replaces the buttons, so they are read from `buttons` again afterwards. If the
  // first list's three stayed behind, the child count would be at least 6 and not 3.
  collector->Set("Second", Items(2), -1);
  EXPECT_EQ(collector->GetCount(), 2);
  EXPECT_EQ(collector->GetChildren().size(), 3u) << "one title and the second list's buttons";
  EXPECT_EQ(collector->title->GetText(), "Second");
  // Positions mean something only after a layout within real bounds. With 2 columns both buttons
  // share the row under the title, so the second must lie to the right of the first.
  collector->bounds = {0, 0, 400, 200};
  collector->Layout();
  EXPECT_GT(collector->buttons[1]->bounds.x, collector->buttons[0]->bounds.x);
  EXPECT_GT(collector->buttons[0]->bounds.y, collector->title->bounds.y);
}

}  // namespace
