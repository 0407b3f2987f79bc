// The console drawn on a recording canvas: the command line and caret, the pages, the pop-up,
// and bad input leaving a defined state.
#include "tests/devtools/console/console_fixture.h"

namespace {

// Feeds the console keys or sets its fields directly, calls Draw, then reads back the boxes, texts
// and outlines the canvas recorded. Recorded calls pile up in canvas.calls, so a test that
// searches again after another Draw clears them first. Expected positions build on a margin of 10,
// a line height of 20 and kAdvance per character, which puts the first row below the command line
// at y 30. Draw also writes to the console: it clamps page numbers and moves the line scroll.
constexpr int kAdvance = TPageCanvas::kAdvance;

TEST_F(ConsoleTest, TheCaretFlipsEvery400Milliseconds) {
  console->SetActive(true);
  Type(L"SET");
  const struct {
    int64_t now;
    bool shown;
  } steps[] = {{0, true}, {400, true}, {401, false}, {800, false}, {802, true}, {1203, false}};
  // The rows share one console, so each result depends on the flips before it. At 400 the caret
  // has not flipped yet, 401 hides it, 800 is 399 ms after that flip and changes nothing, 802 is
  // 401 ms after it and shows the caret again.
  for (const auto& step : steps) {
    gNow = step.now;
    canvas.calls.clear();
    console->Draw();
    const TDrawnCall* caret = canvas.FindText(L"_");
    EXPECT_EQ(caret != nullptr, step.shown) << step.now;
    if (caret) {
      EXPECT_EQ(caret->rect.x, 10 + 2 * kAdvance + 3 * kAdvance);
    }
  }
}

TEST_F(ConsoleTest, TheCommandLineAndItsBackground) {
  console->SetActive(true);
  Type(L"HELP");
  console->Draw();
  const std::vector<TDrawnCall> boxes = canvas.Of(TDrawnCall::kBox);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].rect, TRect(0, 10, 1024, 20));
  EXPECT_EQ(boxes[0].colour, 0xA00000u);
  EXPECT_FLOAT_EQ(boxes[0].alpha, 0.7f);
  ASSERT_NE(canvas.FindText(L">"), nullptr);
  EXPECT_EQ(canvas.FindText(L">")->rect.x, 10);
  ASSERT_NE(canvas.FindText(L"HELP"), nullptr);
  EXPECT_EQ(canvas.FindText(L"HELP")->rect.x, 10 + 2 * kAdvance);
  // The frame time is kept and the overlay drawn only while switched on.
  EXPECT_EQ(statisticsDrawn, 0);
  console->SetDiag(true);
  console->Draw();
  EXPECT_EQ(statisticsDrawn, 1);
}

TEST_F(ConsoleTest, TheLineScrollsByHalfTheWidthAtItsEdges) {
  canvas.surface = TSize(200, 400);
  console->SetActive(true);
  Type(std::wstring(23, L'x'));  // 161 pixels: past 0.8 of the width
  console->Draw();
  EXPECT_EQ(console->lineScroll, 100);
  for (int i = 0; i < 20; ++i) Key(kLeft);  // 21 pixels, below 0.2 of the width
  console->Draw();
  EXPECT_EQ(console->lineScroll, 0);
}

TEST_F(ConsoleTest, TheOutputPageShowsOnePageAndClampsItsNumber) {
  canvas.surface = TSize(1024, 10 + 20 + 5 * 20);  // five rows below the line
  console->SetActive(true);
  // Closes the pop-up, whose boxes would otherwise be counted in the box checks below.
  Key(27);
  console->Draw();
  EXPECT_EQ(canvas.FindText(L"Page "), nullptr);  // no lines: neither number nor background
  EXPECT_EQ(canvas.Of(TDrawnCall::kBox).size(), 1u);
  for (int i = 0; i < 12; ++i) console->outputLines.push_back(L"line " + std::to_wstring(i));
  // The page number counts from zero, and Ctrl+End stores this same 65535 whatever the output
  // holds. Draw brings it into range: 12 lines at five to a page make three pages, so the last is
  // 2, shown as 3/3.
  console->outputPage = 65535;
  canvas.calls.clear();
  console->Draw();
  EXPECT_EQ(console->outputPage, 2);
  const TDrawnCall* page = canvas.FindText(L"Page ");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text, L"Page 3/3");
  EXPECT_EQ(page->rect.x, 1024 - 8 * kAdvance - 10);
  EXPECT_NE(canvas.FindText(L"line 11"), nullptr);
  EXPECT_EQ(canvas.FindText(L"line 9"), nullptr);
  const std::vector<TDrawnCall> boxes = canvas.Of(TDrawnCall::kBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rect, TRect(0, 30, 1024, 2 * 20));
}

TEST_F(ConsoleTest, TheTexturePageSaysWhenThePageIsEmpty) {
  console->SetActive(true);
  Key(27);
  console->pageMode = kTexturePage;
  console->texturePanX = 30;
  console->Draw();
  const TDrawnCall* header = canvas.FindText(L"Texture Index: ");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text, L"Texture Index: 1/0");
  EXPECT_EQ(header->rect.x, 40);
  const TDrawnCall* empty = canvas.FindText(L"Texture Is Empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->rect.y, 50);
  // DrawAtlasPage records the mouse before it rejects the index, so this holds although there is
  // no page yet.
  EXPECT_EQ(canvas.pageMouse, TPoint(5, 6));
  canvas.atlasPages = 2;
  canvas.calls.clear();
  console->Draw();
  EXPECT_EQ(canvas.FindText(L"Texture Is Empty"), nullptr);
  ASSERT_NE(canvas.FindText(L"Ratio: 50%"), nullptr);
  EXPECT_EQ(canvas.FindText(L"Ratio: 50%")->rect.y, 70);
}

TEST_F(ConsoleTest, TheAnimationPageCountsTheRunningAnimations) {
  console->SetActive(true);
  Key(27);
  console->pageMode = kAnimationPage;
  console->pageIndex = 7;
  canvas.animations = 3;
  console->Draw();
  EXPECT_EQ(console->pageIndex, 2);
  EXPECT_EQ(canvas.previewIndex, 2);
  ASSERT_NE(canvas.FindText(L"Animation: 3/3"), nullptr);
  const TDrawnCall* description = canvas.FindText(L"Name: walk");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->rect.y, 30 + 2 * 20);
  const TDrawnCall* memory = canvas.FindText(AnimationMemoryText({}).c_str());
  ASSERT_NE(memory, nullptr) << "after an empty line below the description";
  EXPECT_EQ(memory->rect.y, 30 + 4 * 20);
  canvas.animations = 0;
  // The first Draw left 2 here. After the reset, a value still at -1 means that no preview was
  // requested.
  canvas.previewIndex = -1;
  console->Draw();
  EXPECT_EQ(canvas.previewIndex, -1);
}

TEST_F(ConsoleTest, ThePopUpBoxesAroundTheHighlightedRow) {
  console->SetActive(true);
  Key(kDown);
  Key(kDown);
  console->Draw();
  std::vector<TDrawnCall> outlines = canvas.Of(TDrawnCall::kOutline);
  ASSERT_EQ(outlines.size(), 1u);
  const int top = 10 + 20 + 2;
  const int widest = 6 * kAdvance;  // "CHANGE", "REMOVE"
  const int x = 10 + 2 * kAdvance;  // the caret of the empty line
  EXPECT_EQ(outlines[0].rect, TRect(x - 1, 31, widest + 2, 11 * 20 + 2));
  std::vector<TDrawnCall> boxes;
  // The command line's background starts at x 0, so the filter on x leaves the pop-up's own boxes.
  for (const TDrawnCall& box : canvas.Of(TDrawnCall::kBox))
    if (box.rect.x == x) boxes.push_back(box);
  ASSERT_EQ(boxes.size(), 3u);
  // Two rows above the highlight, eight below it, then the highlighted row in its own colour: 2 +
  // 8 + 1 covers the 11 commands without overlap.
  EXPECT_EQ(boxes[0].rect, TRect(x, top, widest, 2 * 20));
  EXPECT_EQ(boxes[1].rect, TRect(x, top + 3 * 20, widest, 8 * 20));
  EXPECT_EQ(boxes[2].rect, TRect(x, top + 2 * 20, widest, 20));
  EXPECT_EQ(boxes[2].colour, 0x0000D0u);
  EXPECT_EQ(canvas.FindText(L"CLEAR")->rect.y, top + 2 * 20);
}

TEST_F(ConsoleTest, BadInputLeavesADefinedState) {
  console->SetActive(true);
  Type(std::wstring(1 << 20, L'x'));
  EXPECT_EQ(console->cursor, 1 << 20);
  console->Draw();
  console->SetActive(true);
  Type(std::wstring(10000, L'y'));
  for (int i = 0; i < 3; ++i) console->Draw();
  EXPECT_GT(console->lineScroll, 0);
  Key(kHome);
  console->Draw();
  console->SetActive(true);
  for (int i = 0; i < 30; ++i) Key(kKeypad9);
  EXPECT_GT(console->textureZoom, 0.0f);
  // A small window with a large font: one row of pop-up, nothing drawn out of place.
  window = TSize(200, 100);
  canvas.surface = window;
  canvas.lineHeight = 40;
  console->ChooseMargins();
  // Three lines of 40 already exceed the height of 100, so the row count would come out below one.
  // It is held at 1, and Down then has no second row to move to.
  EXPECT_EQ(console->maxRows, 1u);
  console->SetActive(true);
  Key(kDown);
  console->Draw();
  EXPECT_EQ(console->selection, 0u);
  // No font: nothing but the frame time.
  canvas.fontCount = 0;
  console->SetDiag(false);  // Home switched the overlay on
  console->ChooseMargins();
  canvas.calls.clear();
  console->Draw();
  EXPECT_TRUE(canvas.calls.empty());
  // No check follows: Tab and Return on a line ending in an open quote, with no font, just have to
  // return.
  Type(L"SHOW SCENE \"");
  Key('\t');
  Key('\r');
}

}  // namespace
