// The text box's line index at its limits, its scrolling arithmetic, sizing, and bad input:
// texts and selections far larger than a player types, the clipboard, empty callbacks.
#include <gtest/gtest.h>

#include "gui/widgets/text_box.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <SDL.h>

namespace {

// Drives a focused text box 300 by 100 with key, text and clipboard input and looks directly at
// its public state. The text is the source; the rows, lines and byte-to-row table are an index
// derived from it, which the first tests compare at the row limit and after appends. The scrolling
// tests work out offsets from row numbers and the line height. The rest edit through events and
// check that text, carets and change notices agree, also where the text is longer than the index
// covers.
class TextBoxTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    box = new TextBox;
    box->bounds = {0, 0, 300, 100};
    root->AppendChild(box);
    box->FireChangeEvent();
  }
  void Key(int32_t code, bool shift = false, bool system = false) {
    Event event(kEventKeyDown, nullptr);
    event.code = code;
    event.shift = shift;
    // The system flag is sent as the control key.
    event.control = system;
    box->HandleEvent(&event);
  }
  void Type(int32_t code) {
    Event event(kEventTextInput, nullptr);
    event.code = code;
    box->HandleEvent(&event);
  }
  static std::string Repeat(const std::string& piece, size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
  }

  TextBox* box = nullptr;
};

TEST_F(TextBoxTest, TheRowAfterTheLimitEndsTheRebuildAndLaterBytesHaveNoRow) {
  // Each line is two bytes long, so row n starts at byte 2n. Rows stop at one more than the limit
  // although five more lines were given.
  box->SetText(Repeat("a\n", TextBox::kMaxRows + 5));
  ASSERT_EQ(box->rows.size(), TextBox::kMaxRows + 1);
  EXPECT_EQ(box->rows.back().start, 2 * TextBox::kMaxRows);
  size_t row = 0;
  // The last indexed row covers its letter and its newline, bytes 2 * kMaxRows and the one after;
  // the next byte has no row and the lookup returns false.
  ASSERT_TRUE(box->FindRowOfByte(2 * TextBox::kMaxRows + 1, &row));
  EXPECT_EQ(row, TextBox::kMaxRows);
  EXPECT_FALSE(box->FindRowOfByte(2 * TextBox::kMaxRows + 2, &row));
  EXPECT_EQ(box->RowOfLine(TextBox::kMaxRows), TextBox::kMaxRows);
  // A line beyond the index yields row 0, the same answer as for the first line, so a caller can't
  // tell the two apart by the result.
  EXPECT_EQ(box->RowOfLine(TextBox::kMaxRows + 1), 0u);
}

TEST_F(TextBoxTest, AppendedTextIsIndexedAsARebuildOfTheWholeTextWould) {
  // The piece with a zero byte is six bytes long, the five written and the literal's own
  // terminator, so it contains one zero in the middle and one at the end.
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
  } cases[] = {
      {"whole lines", {"one\n", "two\nthree\n", "four\n"}},
      {"a line grows", {"par", "tial", " line\nnext"}},
      {"empty pieces", {"", "a\n", "", "\n\n"}},
      {"a zero byte", {"a\n", std::string("b\0c\nd", 6), "e\n"}},
      {"no newline at all", {std::string(300, 'x'), std::string(300, 'y')}},
  };
  for (const Case& c : cases) {
    TextBox whole;
    box->SetText("");
    for (const std::string& piece : c.pieces) {
      box->AppendText(piece);
      box->RebuildLines();
      // Compared after each piece and not just at the end, so an index that goes wrong and later
      // recovers is still caught.
      whole.SetText(box->GetText());
      ASSERT_EQ(box->rows.size(), whole.rows.size()) << c.name;
      for (size_t i = 0; i < whole.rows.size(); ++i) {
        EXPECT_EQ(box->rows[i].start, whole.rows[i].start) << c.name << " row " << i;
        EXPECT_EQ(box->rows[i].length, whole.rows[i].length) << c.name << " row " << i;
        EXPECT_EQ(box->rows[i].line, whole.rows[i].line) << c.name << " row " << i;
      }
      EXPECT_EQ(box->rowOfByte, whole.rowOfByte) << c.name;
      EXPECT_EQ(box->lastRowOfLine, whole.lastRowOfLine) << c.name;
      ASSERT_EQ(box->lines.size(), whole.lines.size()) << c.name;
      for (size_t i = 0; i < whole.lines.size(); ++i) EXPECT_EQ(box->lines[i].length, whole.lines[i].length) << c.name;
    }
  }
  // An edit between an append and the rebuild makes the rebuild a whole one.
  box->SetText("a\nb");
  box->AppendText("c\n");
  // The insertion goes straight into the text and shifts each byte by one. Extending the old index
  // by the appended part would leave the earlier rows one byte off.
  box->text.insert(box->text.begin(), 'z');
  box->RebuildLines();
  TextBox whole;
  whole.SetText(box->GetText());
  EXPECT_EQ(box->rowOfByte, whole.rowOfByte);
}

TEST_F(TextBoxTest, ScrollingKeepsTheRowAndOneMoreInsideOrCentresIt) {
  font->lineHeight = 10;
  box->SetText(Repeat("row\n", 50));
  struct Case {
    size_t row;
    bool centre;
    int offset;
  };
  // The cases build on one another, since the offset carries over. Row 20 and the one after it end
  // at 220, less the height of 100 gives -120; row 2 then lies above the view, which moves up to
  // its top at -20. Centring puts the top of row 20 at the middle, 200 - 50 = 150, and row 2 would
  // give a positive offset, so it stops at 0.
  for (const Case& c : std::vector<Case>{{20, false, -120}, {2, false, -20}, {0, false, 0},
                                         {20, true, -150}, {2, true, 0}}) {
    if (c.centre) box->CenterOnRow(c.row);
    else box->ScrollToRow(c.row);
    EXPECT_EQ(box->scrollOffset.y, c.offset) << c.row << (c.centre ? " centred" : "");
  }
  box->scrollOffset.y = -30;
  box->carets.front().caret = box->text.size();
  box->ScrollToCaret();
  EXPECT_EQ(box->scrollOffset.y, -30) << "the end of the text has no row to scroll to";
}

TEST_F(TextBoxTest, AWrappingBoxAsksForPaddingsAndItsRowsAtTheFullPitch) {
  box->Layout();
  font->lineHeight = 16;
  box->lineSpacing = 2;
  box->paddingTop = box->paddingBottom = 4;
  // Wide enough that no line wraps, so the five lines are five rows.
  box->bounds.width = 1000;
  box->SetWordWrap();
  box->SetText("1\n2\n3\n4\n5");
  box->CalcMinSize();
  // Five rows of 16 + 2 make 90, and the two paddings add 8. The spacing after the last row counts
  // as well.
  EXPECT_EQ(box->minSize.height, 98);
  EXPECT_EQ(box->minSize.width, kSizeNotSet);
}

TEST_F(TextBoxTest, HugeTextsAndSelectionsEditWithoutLoss) {
  box->SetText(Repeat("abcdefghi\n", 1000000));
  // The index is capped, but the text isn't: the insertion below still works on all ten million
  // bytes.
  EXPECT_EQ(box->rows.size(), TextBox::kMaxRows + 1);
  box->carets.front().caret = 5;
  Type('Z');
  EXPECT_EQ(box->text.substr(0, 11), "abcdeZfghi\n");
  EXPECT_EQ(box->text.size(), 10000001u);

  box->SetText(Repeat("x\n", 10000));
  int changes = 0;
  // Counts the changes two bytes long, one for the two spaces put before each line.
  box->textChangedHandlers.push_back([&](const TextChange& change) { changes += change.length == 2 ? 1 : 0; });
  // To the last newline: the empty line after it is not selected.
  box->carets.front() = {0, 0, box->text.size() - 1, 0};
  Key(kKeyTab);
  EXPECT_EQ(changes, 10000);
  EXPECT_TRUE(box->text == Repeat("  x\n", 10000));
  // The selection grows with the text: its end was 19999, and 10000 indents of two bytes move it
  // to 39999.
  EXPECT_EQ(box->carets.front().selectionEnd, 39999u);
  Key(kKeyTab, true);
  EXPECT_TRUE(box->text == Repeat("x\n", 10000));
}

TEST_F(TextBoxTest, AMegabyteClipboardPastesWithoutItsCarriageReturns) {
  // SDL's clipboard belongs to its video subsystem, which has to be running before the first
  // clipboard call.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_SetClipboardText(Repeat("line\r\n", 200000).c_str()), 0);
  box->SetText("[]");
  box->carets.front().caret = 1;
  // The 22nd letter key, V, with control: the paste shortcut.
  Key(kKeyA + 21, false, true);
  EXPECT_EQ(box->text, "[" + Repeat("line\n", 200000) + "]");
  // The caret ends after the pasted text: it stood at 1, and 200000 lines of five bytes follow
  // once the carriage returns are gone.
  EXPECT_EQ(box->carets.front().caret, 1000001u);
  SDL_SetClipboardText("");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(TextBoxTest, EmptyCallbacksAppendedByAnOwnerAreSkipped) {
  int edits = 0;
  std::vector<TextChange> changes;
  // The empty entries come first, so calling one, or stopping at it, would keep the real handlers
  // behind them from being reached.
  box->changedHandlers.push_back({});
  box->changedHandlers.push_back([&] { ++edits; });
  box->textChangedHandlers.push_back({});
  box->textChangedHandlers.push_back([&](const TextChange& change) { changes.push_back(change); });
  // One code point of three bytes must arrive as a single edit with a single change, not as one
  // per byte.
  Type(0x20AC);
  EXPECT_EQ(box->text, "\xE2\x82\xAC");
  EXPECT_EQ(edits, 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "\xE2\x82\xAC");
  EXPECT_FALSE(changes[0].removed);
}

TEST_F(TextBoxTest, CodePointsWithoutAUtf8FormInsertNothing) {
  // Zero, a negative number, a surrogate and the first value past the Unicode range. The highest
  // valid code point follows and does insert its four bytes.
  for (const int32_t code : {0, -5, 0xD800, 0x110000}) Type(code);
  EXPECT_EQ(box->text, "");
  Type(0x10FFFF);
  EXPECT_EQ(box->text, "\xF4\x8F\xBF\xBF");
}

TEST_F(TextBoxTest, AClickOnAScrolledBoxFindsTheRowUnderThePointer) {
  box->SetText("aaaa\nbbbb\ncccc");
  const int pitch = font->lineHeight;
  EXPECT_EQ(box->RowAt(box->PositionAt(0, pitch + 1)), 1u);
  box->scrollOffset.y = -pitch;
  // The same pointer position now falls one pitch further down in the text, so the answer moves
  // from row 1 to row 2.
  EXPECT_EQ(box->RowAt(box->PositionAt(0, pitch + 1)), 2u);
  EXPECT_EQ(box->RowAt(box->PositionAt(0, 50 * pitch)), 2u) << "below the last row: the last row";
}

}  // namespace
