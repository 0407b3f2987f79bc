// Dialogs through the root: edge drags and moves, the close glyph, Escape, the cursors, fixed
// sizes, and the message and option dialogs closing from their own buttons.
#include "gui/align_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/message_dialogs.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <cmath>

namespace {

class DialogTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SetDialogButtonLabels("", "", "");
  }
  void TearDown() override {
    SetDialogButtonLabels("", "", "");
    WidgetTest::TearDown();
  }
  /// Shown at (100, 100) with the size, and the pointer moved onto it.
  Dialog* ShowDialog(float width, float height, bool modal = false) {
    auto* dialog = new Dialog;
    if (modal)
      dialog->ShowModal(*root, [this](bool result) { results.push_back(result); });
    else
      dialog->Show(*root);
    dialog->bounds = {100, 100, width, height};
    dialog->Layout();
    return dialog;
  }
  bool Event(int32_t type, int x, int y, int32_t code = 0) {
    ::Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.code = code;
    event.left = type == kEventLeftDown || type == kEventMouseMove;
    return root->DispatchEvent(&event);
  }
  void Drag(int x0, int y0, int x1, int y1) {
    Event(kEventMouseMove, x0, y0);
    Event(kEventLeftDown, x0, y0);
    Event(kEventMouseMove, x1, y1);
    Event(kEventLeftUp, x1, y1);
  }
  /// The centre of a component, in root coordinates.
  static TPoint Centre(const Component& component) {
    float x = component.bounds.x + component.bounds.width / 2, y = component.bounds.y + component.bounds.height / 2;
    for (const Component* up = component.GetParent(); up && up->GetParent(); up = up->GetParent()) {
      x += up->bounds.x;
      y += up->bounds.y;
    }
    return {static_cast<int>(x), static_cast<int>(y)};
  }
  void ClickAt(TPoint at) {
    Event(kEventMouseMove, at.x, at.y);
    Event(kEventLeftDown, at.x, at.y);
    Event(kEventLeftUp, at.x, at.y);
  }
  /// The buttons in the row under a message dialog's text.
  static std::vector<Button*> Buttons(Dialog& dialog) {
    std::vector<Button*> buttons;
    for (Component* part : dialog.GetContent()->GetChildren())
      if (auto* row = dynamic_cast<Container*>(part))
        for (Component* child : row->GetChildren())
          if (auto* button = dynamic_cast<Button*>(child)) buttons.push_back(button);
    return buttons;
  }

  std::vector<bool> results;
};

TEST_F(DialogTest, EdgeDragsKeepTheOppositeEdgeAndTheMinimumSize) {
  struct Case {
    const char* what;
    TPoint from, to;
    TFloatRect expected;
  };
  const std::vector<Case> cases = {
      {"left edge 50 to the right", {100, 300}, {150, 300}, {150, 100, 300, 400}},
      {"right edge out", {419, 300}, {480, 300}, {100, 100, 380, 400}},
      {"top edge past the minimum", {250, 100}, {250, 300}, {100, 200, 320, 300}},
      {"bottom edge in, raised to the minimum", {250, 499}, {250, 350}, {100, 100, 320, 300}},
      {"the title bar moves it", {250, 110}, {270, 150}, {120, 140, 320, 400}},
  };
  for (const Case& c : cases) {
    Dialog* dialog = ShowDialog(320, 400);
    Drag(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(dialog->bounds.x, c.expected.x) << c.what;
    EXPECT_EQ(dialog->bounds.y, c.expected.y) << c.what;
    EXPECT_EQ(dialog->bounds.width, c.expected.width) << c.what;
    EXPECT_EQ(dialog->bounds.height, c.expected.height) << c.what;
    EXPECT_EQ(dialog->dragMode, Dialog::kDragNone) << c.what;
    dialog->Close(true);
    Event(kEventMouseMove, 0, 0);
  }
}

TEST_F(DialogTest, TheCursorShowsTheEdgeUnderThePointer) {
  ShowDialog(320, 400);
  struct Case {
    TPoint at;
    int32_t cursor;
  };
  for (const Case& c : std::vector<Case>{{{103, 300}, kCursorSizeWE}, {{417, 300}, kCursorSizeWE},
                                         {{250, 102}, kCursorSizeNS}, {{250, 497}, kCursorSizeNS},
                                         {{250, 300}, kCursorArrow}, {{105, 300}, kCursorArrow}}) {
    Event(kEventMouseMove, c.at.x, c.at.y);
    EXPECT_EQ(root->cursorKind, c.cursor) << c.at.x << "," << c.at.y;
  }
}

TEST_F(DialogTest, AFixedSizeDialogIgnoresItsEdgesAndTakesItsContentsHeight) {
  Dialog* dialog = ShowDialog(320, 400);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  dialog->SetContentSizer(column);
  column->Add(new Label("first"), -1, 0);
  column->Add(new Label("second"), -1, 0);
  dialog->SetFixedSize();
  dialog->Layout();
  const float height = dialog->GetContent()->minSize.height + static_cast<float>(dialog->titleHeight) +
                       dialog->paddingTop + dialog->paddingBottom;
  EXPECT_GT(dialog->titleHeight, 0);
  EXPECT_EQ(dialog->bounds.height, std::trunc(height));
  const TFloatRect before = dialog->bounds;
  const int below = 100 + dialog->titleHeight + static_cast<int>(dialog->paddingTop) + 5;  // under the title bar
  root->cursorKind = kCursorArrow;
  Drag(100, below, 150, below);
  EXPECT_EQ(dialog->bounds.width, before.width);
  EXPECT_EQ(dialog->bounds.x, before.x);
  Event(kEventMouseMove, 101, below);
  EXPECT_EQ(root->cursorKind, kCursorArrow) << "no resize cursor";
}

TEST_F(DialogTest, TheCloseGlyphClosesOnlyWhenReleasedOnIt) {
  Dialog* dialog = ShowDialog(320, 400, true);
  const TFloatRect close = dialog->CloseRect();
  ASSERT_GT(close.width, 0);
  const TPoint on{static_cast<int>(100 + close.x + close.width / 2), static_cast<int>(100 + close.y + close.height / 2)};
  Event(kEventMouseMove, on.x, on.y);
  Event(kEventLeftDown, on.x, on.y);
  Event(kEventMouseMove, 250, 300);
  Event(kEventLeftUp, 250, 300);
  EXPECT_TRUE(root->IsWindow(dialog));
  EXPECT_TRUE(results.empty());
  ClickAt(on);
  EXPECT_FALSE(root->IsWindow(dialog));
  EXPECT_EQ(results, std::vector<bool>{false});
  Event(kEventMouseMove, 0, 0);  // deletes it
  EXPECT_TRUE(root->windows.empty());
}

TEST_F(DialogTest, EscapeClosesWithFalseUnlessTheDialogIsNotClosable) {
  Dialog* fixed = ShowDialog(320, 400, true);
  fixed->SetClosable(false);
  Event(kEventKeyUp, 0, 0, kKeyEscape);
  EXPECT_TRUE(root->IsWindow(fixed));
  fixed->SetClosable(true);
  Event(kEventKeyUp, 0, 0, kKeyReturn);
  EXPECT_TRUE(root->IsWindow(fixed));
  Event(kEventKeyUp, 0, 0, kKeyEscape);
  Event(kEventKeyUp, 0, 0, kKeyEscape);
  EXPECT_FALSE(root->IsWindow(fixed));
  EXPECT_EQ(results, std::vector<bool>{false}) << "one close, one report";
}

TEST_F(DialogTest, ShowCentresTheDialogInTheRoot) {
  auto* dialog = new Dialog;
  EXPECT_EQ(dialog->GetTitle(), "Dialog");
  SetUiScale(0.5f);
  dialog->SetBounds({0, 0, 400, 200});
  EXPECT_EQ(dialog->bounds.width, 200);
  dialog->Show(*root);
  EXPECT_EQ(dialog->bounds.x, (1000 - 200) / 2);
  EXPECT_EQ(dialog->bounds.y, (800 - 100) / 2);
}

TEST_F(DialogTest, MessageDialogCaptionsAreEmptyUntilTheLabelsAreSet) {
  MessageDialog before("message", "title", true);
  const std::vector<Button*> unset = Buttons(before);
  ASSERT_EQ(unset.size(), 2u);
  for (Button* button : unset) EXPECT_EQ(button->GetText(), "");
  SetDialogButtonLabels("OK", "Yes", "No");
  MessageDialog question("message", "title", true);
  MessageDialog notice("message", "title", false);
  const std::vector<Button*> two = Buttons(question), one = Buttons(notice);
  ASSERT_EQ(two.size(), 2u);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(two[0]->GetText(), "Yes");
  EXPECT_EQ(two[1]->GetText(), "No");
  EXPECT_EQ(one[0]->GetText(), "OK");
  EXPECT_EQ(question.styleClass, "messagedialog");
  EXPECT_TRUE(question.fixedSize);
}

TEST_F(DialogTest, AQuestionClosedByItsNegativeButtonReportsFalse) {
  SetDialogButtonLabels("OK", "Yes", "No");
  auto* dialog = new MessageDialog("Really?", "Question", true);
  dialog->ShowModal(*root, [this](bool result) { results.push_back(result); });
  EXPECT_EQ(dialog->bounds.width, 400);
  const std::vector<Button*> buttons = Buttons(*dialog);
  ASSERT_EQ(buttons.size(), 2u);
  ClickAt(Centre(*buttons[1]));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(root->IsWindow(dialog));
  Event(kEventMouseMove, 0, 0);
  EXPECT_TRUE(root->windows.empty());
}

TEST_F(DialogTest, AnOptionDialogShowsOneButtonPerOptionAndRemembersTheChoice) {
  auto* dialog = new OptionDialog("Pick one", "Options", "A", "", "C", "");
  EXPECT_EQ(dialog->chosenOption, -1);
  dialog->ShowModal(*root, [this](bool result) { results.push_back(result); });
  EXPECT_EQ(dialog->bounds.width, 600);
  const std::vector<Button*> buttons = Buttons(*dialog);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->GetText(), "C");
  ClickAt(Centre(*buttons[1]));
  EXPECT_EQ(dialog->chosenOption, 2);
  EXPECT_EQ(results, std::vector<bool>{true});
}

}  // namespace
