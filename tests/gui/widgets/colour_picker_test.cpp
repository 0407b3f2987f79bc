// The colour picker: packed colours to its HSV and back, blending, the popup's square, hue bar
// and text field, and its opening and closing.
#include "gui/widgets/colour_picker.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

// The picker's swatch lies at (50, 60) and is 30 by 20, which fixes where the popup is expected.
// `changes` counts the runs of the change callback, so a test can tell a silent change from a
// reported one.
class ColourPickerTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    picker = new ColorPicker;
    picker->bounds = {50, 60, 30, 20};
    root->AppendChild(picker);
    picker->changeCallbacks.push_back([this] { ++changes; });
  }
  // A release on the swatch opens the popup. The result is the picker's popup, whether this call
  // opened it or it was open already.
  ColorPickerPopup* Open() {
    SendTo(*picker, kEventLeftUp);
    return picker->GetPopup();
  }
  // Sets the state of the left button explicitly, since a move counts as a drag only while the
  // button is held.
  static void Send(Component& target, int32_t type, int x, int y, bool left) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.left = left;
    target.HandleEvent(&event);
  }

  ColorPicker* picker = nullptr;
  int changes = 0;
};

TEST_F(ColourPickerTest, SetColourGivesThePickersHueSaturationAndValue) {
  struct Case {
    uint32_t packed;
    float hue, saturation, value;
  };
  // Packed colours have red in the lowest byte, so 0x0000FF is red. The picker's hue runs
  // backwards, as 1 - degrees / 360: red at 0 gives 1, green at 120 gives 2/3 and blue at 240
  // gives 1/3. Greys have no hue and come out as if it were -1 degrees, hence 1 + 1/360, just
  // above the usual range.
  for (const Case& c : std::vector<Case>{{0x0000FF, 1, 1, 1},
                                         {0x00FF00, 2.0f / 3, 1, 1},
                                         {0xFF0000, 1.0f / 3, 1, 1},
                                         {0x808080, 1 + 1.0f / 360, 0, 128.0f / 255},
                                         {0x000000, 1 + 1.0f / 360, 0, 0}}) {
    picker->SetColour(c.packed);
    EXPECT_FLOAT_EQ(picker->hue, c.hue) << std::hex << c.packed;
    EXPECT_FLOAT_EQ(picker->saturation, c.saturation) << std::hex << c.packed;
    EXPECT_FLOAT_EQ(picker->value, c.value) << std::hex << c.packed;
    EXPECT_EQ(picker->GetColour(), c.packed | 0xFF000000u) << "and back";
  }
  EXPECT_EQ(changes, 0) << "SetColour calls no callbacks";
  picker->SetHSV(0.5f, 1, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picker->GetColour(), 0xFFFFFF00u) << "half way down the bar is cyan";
}

TEST_F(ColourPickerTest, BlendColorsMixesEachByte) {
  // Half of 0xFF is 127.5, which is cut to 0x7F in both the highest and the lowest byte. Weights 0
  // and 1 return the first and the second colour exactly.
  EXPECT_EQ(BlendColors(0xFF000000u, 0x000000FFu, 0.5f), 0x7F00007Fu);
  EXPECT_EQ(BlendColors(0x10203040u, 0x50607080u, 0), 0x10203040u);
  EXPECT_EQ(BlendColors(0x10203040u, 0x50607080u, 1), 0x50607080u);
  // The first argument goes to the lowest byte and the fourth to the highest.
  EXPECT_EQ(TColour(1, 2, 3, 4), 0x04030201u);
}

TEST_F(ColourPickerTest, ThePopupOpensOnceBelowTheSwatchWithTheColourAsText) {
  picker->SetColour(0x336699);
  ColorPickerPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(picker->popupOpen);
  EXPECT_TRUE(root->IsWindow(popup));
  EXPECT_EQ(popup->bounds.x, 50);
  // The popup starts at the swatch's lower edge: 60 + 20 = 80.
  EXPECT_EQ(popup->bounds.y, 80);
  EXPECT_EQ(popup->bounds.width, 230);
  // The text is red first while the packed value has red lowest, so 0x336699 reads `996633`.
  EXPECT_EQ(popup->hexField->GetText(), "996633");
  EXPECT_EQ(root->focused, popup);
  Open();
  EXPECT_EQ(root->windows.size(), 1u) << "a second release does nothing";
  // Losing the focus closes the popup by taking it out of the root's windows, but does not delete
  // it, so the next opening returns the same pointer.
  Event lost(kEventFocusLost, nullptr);
  popup->HandleEvent(&lost);
  EXPECT_FALSE(picker->popupOpen);
  EXPECT_FALSE(root->IsWindow(popup));
  EXPECT_EQ(Open(), popup) << "kept for the next opening";
}

TEST_F(ColourPickerTest, TypingSixHexDigitsSetsTheColour) {
  ColorPickerPopup* popup = Open();
  TextBox& field = *popup->hexField;
  struct Case {
    const char* text;
    bool applies;
  };
  // The rejected texts have five digits, seven digits, and six characters that are not hex digits.
  // In each case the field keeps what was typed while the colour stays white.
  for (const Case& c : std::vector<Case>{{"00ff0", false}, {"00ff000", false}, {"zzzzzz", false}, {"00ff00", true}}) {
    changes = 0;
    picker->SetColour(0xFFFFFF);
    // All but the last character set quietly, the last one typed.
    const std::string text = c.text;
    field.SetText(text.substr(0, text.size() - 1));
    // Typed text goes in at the caret, so the caret is moved behind the prefix first.
    field.carets.front().caret = text.size() - 1;
    Event typed(kEventTextInput, nullptr);
    typed.code = text.back();
    field.HandleEvent(&typed);
    EXPECT_EQ(field.GetText(), c.text);
    if (!c.applies) {
      EXPECT_EQ(changes, 0) << c.text;
      EXPECT_EQ(picker->GetColour(), 0xFFFFFFFFu) << c.text;
      continue;
    }
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(picker->hue, 2.0f / 3);
    EXPECT_EQ(picker->GetColour(), 0xFF00FF00u);
    EXPECT_EQ(popup->hueColour, 0x00FF00u);
  }
}

TEST_F(ColourPickerTest, DragsOnTheSquareAndTheHueBarClampAndTellTheOwner) {
  ColorPickerPopup* popup = Open();
  // The square is 200 on each side, saturation growing to the right and value upwards: 50 / 200 =
  // 0.25 and 1 - 150 / 200 = 0.25.
  Send(*popup, kEventLeftDown, 50, 150, true);
  EXPECT_TRUE(popup->draggingSquare);
  EXPECT_FLOAT_EQ(picker->saturation, 0.25f);
  EXPECT_FLOAT_EQ(picker->value, 0.25f);
  // A drag begun on the square goes on outside it, with both values clamped to 1.
  Send(*popup, kEventMouseMove, 400, -50, true);
  EXPECT_FLOAT_EQ(picker->saturation, 1);
  EXPECT_FLOAT_EQ(picker->value, 1);
  Send(*popup, kEventLeftUp, 400, -50, false);
  EXPECT_FALSE(popup->draggingSquare);
  const int moves = changes;
  Send(*popup, kEventMouseMove, 10, 10, false);
  EXPECT_EQ(changes, moves) << "a move without the button changes nothing";

  struct Case {
    int y;
    float hue;
    uint32_t hueColour;
  };
  // At x 210 the press lands on the hue bar, where the hue is y / 200 clamped to 0..1, so 100
  // gives 0.5. Both ends of the bar are red and the middle is cyan, packed as 0xFFFF00.
  for (const Case& c : std::vector<Case>{{-30, 0, 0x0000FF}, {100, 0.5f, 0xFFFF00}, {500, 1, 0x0000FF}}) {
    Send(*popup, kEventLeftDown, 210, c.y, true);
    EXPECT_FALSE(popup->draggingSquare);
    EXPECT_FLOAT_EQ(picker->hue, c.hue) << c.y;
    EXPECT_EQ(popup->hueColour, c.hueColour) << c.y;
    Send(*popup, kEventLeftUp, 210, c.y, false);
  }
  EXPECT_EQ(popup->hexField->GetText(), "ff0000");
}

TEST_F(ColourPickerTest, APickerDeletedWhileItsPopupIsOpenTakesItOut) {
  ColorPickerPopup* popup = Open();
  ASSERT_TRUE(root->IsWindow(popup));
  // RemoveChild detaches the picker without deleting it, so the test deletes it. That must also
  // remove the open popup from the root's windows.
  root->RemoveChild(picker);
  delete picker;
  EXPECT_TRUE(root->windows.empty());
}

TEST_F(ColourPickerTest, ARootGoneFirstLeavesThePickerWithoutItsPopup) {
  Open();
  // The picker is taken out first so that it survives the root. The open popup goes with the root,
  // and the picker must then report null, so that its own deletion does not touch the popup again.
  root->RemoveChild(picker);
  picker->SetParent(nullptr);
  root.reset();
  EXPECT_EQ(picker->GetPopup(), nullptr);
  delete picker;
}

}  // namespace
