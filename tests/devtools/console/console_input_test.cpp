// The console's keys: what it takes, editing, history, completion and the texture page keys.
#include "tests/devtools/console/console_fixture.h"

namespace {

// Sends key events through HandleInput and checks the console's fields: line, cursor, history,
// pop-up and page state. Opening with SetActive(true) empties the line and the output and offers
// the commands, so most tests begin there. What a key does depends on that state: Return and Tab
// take an entry while the pop-up offers one, and otherwise Return runs the line and Tab closes the
// console. A few tests draw as well, where the effect shows on the canvas.
TEST_F(ConsoleTest, KeyKindsAndTheOverlayKey) {
  const struct {
    bool open;
    bool packedGame;
    int kind;
    int key;
    bool taken;
    bool diag;
  } cases[] = {
      {false, false, 2, 0, false, false},  // a release while closed
      {true, false, 2, 0, true, false},    // a release while open is swallowed
      {true, false, 4, 13, false, false},  // controllers pass
      {true, false, 6, 0, false, false},
      {false, false, 1, kHome, false, true},  // Home switches the overlay even while closed
      {true, false, 1, kHome, true, true},
      {false, true, 1, kHome, false, false},  // not in a packed game
      {true, false, 3, 0, true, false},
  };
  for (const auto& c : cases) {
    console->SetActive(c.open);
    // One console serves all rows and Home toggles the overlay, so the flag is put back before
    // each row.
    console->diag = false;
    packed = c.packedGame;
    EXPECT_EQ(console->HandleInput(c.kind, TString(), c.key, 0), c.taken) << c.kind << " " << c.key;
    EXPECT_EQ(console->diag, c.diag) << c.kind << " " << c.key;
  }
}

TEST_F(ConsoleTest, TabClosesAndOpeningClearsLineAndOutputButNotHistory) {
  console->SetActive(true);
  Type(L"HELP");
  Key('\r');
  ASSERT_EQ(console->outputLines.size(), 49u);
  Type(L"PRI");
  Key('\t');
  EXPECT_FALSE(console->active);
  // PRI without HELP in front of it shows that running a command empties the line.
  EXPECT_EQ(console->line, L"PRI");
  console->SetActive(true);
  EXPECT_TRUE(console->line.empty());
  EXPECT_TRUE(console->outputLines.empty());
  EXPECT_EQ(console->history, std::vector<TString>{L"HELP"});
  // A fresh console offers the commands.
  EXPECT_EQ(console->completionCount, 11u);
}

TEST_F(ConsoleTest, TheHistoryKeeps25AndAltUpRecallsTheLast) {
  console->SetActive(true);
  // One more than the history holds, so HELP 0 drops out and HELP 1 becomes the oldest entry.
  for (int i = 0; i < 26; ++i) {
    Type(L"HELP " + std::to_wstring(i));
    Key('\r');
  }
  ASSERT_EQ(console->history.size(), 25u);
  EXPECT_EQ(console->history.front(), L"HELP 1");
  Key(kUp, kLeftAlt);
  EXPECT_EQ(console->line, L"HELP 25");
  EXPECT_EQ(console->cursor, 7);
  Key(kUp, kLeftAlt);
  EXPECT_EQ(console->line, L"HELP 24");
  Key(kDown, kLeftAlt);
  Key(kDown, kLeftAlt);
  EXPECT_EQ(console->line, L"HELP 1");  // past the newest comes the oldest
}

TEST_F(ConsoleTest, ReturnWithThePopUpCompletesThenRuns) {
  console->SetActive(true);
  Type(L"HE");
  ASSERT_EQ(Offered(), std::vector<std::wstring>{L"HELP"});
  Key('\r');
  EXPECT_EQ(console->line, L"HELP");
  EXPECT_TRUE(console->history.empty());
  Key('\r');
  EXPECT_EQ(console->history, std::vector<TString>{L"HELP"});
  // After HELP the output is left to be read.
  EXPECT_EQ(console->completionCount, 0u);
}

TEST_F(ConsoleTest, AnEmptyLineIsAnInvalidCommandAndJoinsTheHistory) {
  console->SetActive(true);
  // With the pop-up open, Return would take the highlighted command instead of running the empty
  // line.
  Key(27);
  Key('\r');
  EXPECT_EQ(console->outputLines, std::vector<TString>{L"Invalid Command"});
  EXPECT_EQ(console->history, std::vector<TString>{L""});
  EXPECT_EQ(console->completionCount, 11u);
}

TEST_F(ConsoleTest, AnAcceptedEntryWithABlankIsQuotedAndTheRestStays) {
  Make(eScenes, "Great Hall");
  Make(eScenes, "Garden");
  console->SetActive(true);
  Type(L"CHANGE SCENE");
  Type(L" ");
  ASSERT_EQ(Offered(), (std::vector<std::wstring>{L"Garden", L"Great Hall"}));
  Type(L"Gre");
  ASSERT_EQ(Offered(), std::vector<std::wstring>{L"Great Hall"});
  // Appended behind the console's back, so the cursor stays at 16, right after Gre. Tab replaces
  // just the word at the cursor, from 13 on: the name with its two quotes is 12 characters long,
  // which puts the cursor at 13 + 12 = 25, before " door".
  console->line += L" door";
  Key('\t');
  EXPECT_EQ(console->line, L"CHANGE SCENE \"Great Hall\" door");
  EXPECT_EQ(console->cursor, 25);
  console->Parse();
  EXPECT_EQ(console->args[0], L"Great Hall");
  EXPECT_EQ(console->args[1], L"door");
}

TEST_F(ConsoleTest, TwelveMatchesInFiveRowsAndDownStopsOnTheFifth) {
  // Numbering from 10 keeps two digits in each name, so sorting by text and by number agree.
  for (int i = 0; i < 12; ++i) Make(eConditions, ("door_" + std::to_string(10 + i)).c_str());
  Make(eConditions, "lamp");
  window = TSize(1024, 7 * canvas.lineHeight + 30);
  console->ChooseMargins();
  ASSERT_EQ(console->marginY, 30);
  ASSERT_EQ(console->maxRows, 4u);  // (height - 3 lines - margin) / line
  // Set after ChooseMargins, which worked out (170 - 60 - 30) / 20 = 4 and would overwrite it.
  console->maxRows = 5;
  console->SetActive(true);
  Type(L"SET CONDITION");
  Type(L" ");
  Type(L"d");
  ASSERT_EQ(console->completionCount, 12u);
  for (int i = 0; i < 10; ++i) Key(kDown);
  // Ten presses stop at index 4, the fifth row, although 12 entries match; the dots drawn below
  // stand for the rest.
  EXPECT_EQ(console->selection, 4u);
  console->Draw();
  const TDrawnCall* more = canvas.FindText(L"...");
  ASSERT_NE(more, nullptr);
  size_t rows = 0;
  for (const TDrawnCall& text : canvas.Of(TDrawnCall::kText)) rows += text.text.StartsWith(L"door_") ? 1 : 0;
  EXPECT_EQ(rows, 5u);
  Key(kUp);
  EXPECT_EQ(console->selection, 3u);
}

TEST_F(ConsoleTest, BackspaceToAnEmptyLineBringsBackTheCommandsAtTheCaret) {
  console->SetActive(true);
  Type(L"X");
  EXPECT_EQ(console->completionCount, 0u);
  Key(8);
  EXPECT_EQ(console->completionCount, 11u);
  EXPECT_TRUE(console->popupXPending);
  Key(kDown);
  EXPECT_EQ(console->selection, 1u);
  Key(27);
  Key(kDown);  // no pop-up: the selection stays
  EXPECT_EQ(console->selection, 1u);
}

TEST_F(ConsoleTest, TheZoomRescalesThePanAndNeverReachesZero) {
  console->SetActive(true);
  console->texturePanX = 100;
  Key(kKeypad7);
  EXPECT_FLOAT_EQ(console->textureZoom, 2.6f);
  EXPECT_EQ(console->texturePanX, 96);
  // The zoom rescales the pan from 100 to 96, while this key adds a fixed 30.
  Key(kKeypad4);
  EXPECT_EQ(console->texturePanX, 126);
  for (int i = 0; i < 30; ++i) Key(kKeypad9);
  EXPECT_NEAR(console->textureZoom, 0.1f, 1e-4);
  canvas.atlasPages = 1;
  console->pageMode = kTexturePage;
  console->Draw();
  // pageZoom starts at 0, so this also fails if DrawAtlasPage was not reached.
  EXPECT_GT(canvas.pageZoom, 0.0f);
}

TEST_F(ConsoleTest, PageKeysStayInsideTheirPages) {
  console->SetActive(true);
  canvas.animations = 3;
  console->pageMode = kAnimationPage;
  // No Draw runs in this test, so the keys themselves have to stop at the last of the three
  // animations.
  for (int i = 0; i < 5; ++i) Key(kPageDown);
  EXPECT_EQ(console->pageIndex, 2);
  Key(kHome, kCtrl);
  EXPECT_EQ(console->pageIndex, 0);
  Key(kEnd, kCtrl);
  EXPECT_EQ(console->pageIndex, 2);
  Key(kPageUp);
  EXPECT_EQ(console->pageIndex, 1);
  console->pageMode = kOutputPage;
  Key(kEnd, kCtrl);
  // The output page is not limited by the key: 65535 stays until Draw clamps it, and Page Up
  // before that counts down from there.
  EXPECT_EQ(console->outputPage, 65535);
  Key(kPageUp);
  EXPECT_EQ(console->outputPage, 65534);
}

}  // namespace
