// The console's keyword language: parsing lines, the word under the cursor and completion.
#include "tests/devtools/console/console_fixture.h"

#include "data/game/game_fields.h"

namespace {

// Tests the three steps behind the command line: Parse splits it into command, keyword and
// arguments, FindWordAtCursor finds the word being edited, and completion offers entries for that
// word. The parsing and word tests set line and cursor directly and need no open console. The
// completion tests open it, type and compare the Offered entries. Which names are offered depends
// on the words before the cursor, so these tests fill the game with named objects first.
TEST_F(ConsoleTest, LinesParseIntoCommandKeywordAndArguments) {
  const struct {
    std::wstring line;
    // ckNone stands for a line whose command takes no keyword or is itself unknown; ckUnknown for
    // a second word that the command does not recognise, as in PRINT NOTHING.
    int command, keyword;
    // Arguments lose their quotes, and an unclosed quote runs to the end of the line. EXEC keeps
    // the rest of the line as typed, quotes included.
    std::wstring arg0, arg1, value;
    // A switch is 0 where the line has no place for one and -1 where it is missing or unreadable,
    // as in SHOW TEXTURES maybe. The trace kind is 0 without TRACE, otherwise 1 for all, 2 for
    // PICTURE and 3 for ANIMATION.
    int switchValue, traceKind;
    bool tooMany;
  } cases[] = {
      {L"set condition door_open true", ccSet, ckCondition, L"door_open", L"", L"", 1, 0, false},
      {L"CHANGE SCENE \"Great Hall\" door", ccChange, ckScene, L"Great Hall", L"door", L"", 0, 0, false},
      {L"CHANGE SCENE \"Great Hall\"", ccChange, ckScene, L"Great Hall", L"", L"", 0, 0, false},
      {L"CHANGE SCENE \"Great Hall door", ccChange, ckScene, L"Great Hall door", L"", L"", 0, 0, false},
      {L"CHANGE SCENE \"", ccChange, ckScene, L"", L"", L"", 0, 0, false},
      {L"HELP ME", ccHelp, ckNone, L"", L"", L"", 0, 0, true},
      {L"FOO BAR", ccUnknown, ckNone, L"", L"", L"", 0, 0, true},
      {L"FOO", ccUnknown, ckNone, L"", L"", L"", 0, 0, false},
      {L"", ccUnknown, ckNone, L"", L"", L"", 0, 0, false},
      {L"EXEC print(1) ; x = \"a b\"", ccExec, ckNone, L"", L"", L"print(1) ; x = \"a b\"", 0, 0, false},
      {L"  save   B03  ", ccSave, ckNone, L"", L"", L"B03", 0, 0, false},
      {L"SET TRACE ANIMATION", ccSet, ckTrace, L"", L"", L"", -1, 3, false},
      {L"SET TRACE all off", ccSet, ckTrace, L"", L"", L"", 4, 1, false},
      {L"SET VALUE score 12 13", ccSet, ckValue, L"score", L"", L"12", 0, 0, true},
      {L"SHOW TEXTURES maybe", ccShow, ckTextures, L"", L"", L"", -1, 0, false},
      {L"PRINT NOTHING here", ccPrint, ckUnknown, L"", L"", L"", 0, 0, true},
      {L"REMOVE ACTION intro 7", ccRemove, ckAction, L"intro", L"7", L"", 0, 0, false},
      {L"CLEAR TRACE PICTURE", ccClear, ckTrace, L"", L"", L"", 0, 2, false},
  };
  // One console parses every row, so a value left over from the row before shows up as a failure:
  // SET VALUE score expects trace kind 0 right after a row that set it to 1.
  for (const auto& c : cases) {
    console->line = c.line;
    console->Parse();
    const std::string name = ToUTF8(c.line);
    EXPECT_EQ(console->command, c.command) << name;
    EXPECT_EQ(console->keyword, c.keyword) << name;
    EXPECT_EQ(console->args[0], c.arg0) << name;
    EXPECT_EQ(console->args[1], c.arg1) << name;
    EXPECT_EQ(console->valueText, c.value) << name;
    EXPECT_EQ(console->switchValue, c.switchValue) << name;
    EXPECT_EQ(console->traceKind, c.traceKind) << name;
    EXPECT_EQ(console->tooManyArguments, c.tooMany) << name;
    EXPECT_EQ(console->line, c.line) << name;
  }
}

TEST_F(ConsoleTest, TheWordAtTheCursor) {
  const struct {
    std::wstring line;
    int cursor;
    // The start includes an opening quote and the end includes the blank after the word, both
    // missing from the word itself: CONDITION fills 4 to 12, and its end is 14. At the end of the
    // line there is no blank to add, so COND ends at 8.
    int index, start, end;
    std::wstring word;
    bool inWord;
  } cases[] = {
      {L"SET COND", 8, 1, 4, 8, L"COND", true},
      {L"SET ", 4, 1, 4, 4, L"", false},
      {L"SET CONDITION x", 6, 1, 4, 14, L"CONDITION", true},
      {L"", 0, 0, 0, 0, L"", false},
      {L"CHANGE SCENE \"Great Ha", 22, 2, 13, 22, L"Great Ha", true},
      {L"CHANGE SCENE \"Great Hall\" d", 27, 3, 26, 27, L"d", true},
      {L"CHANGE SCENE \"Great Hall\"", 20, 2, 13, 25, L"Great Hall", true},  // the end capped at the line
      {L"SHOW SCENE \"", 12, 2, 11, 12, L"", true},  // a quote as the last character
      {L"\"", 1, 0, 0, 1, L"\"", true},
  };
  for (const auto& c : cases) {
    console->line = c.line;
    console->cursor = c.cursor;
    // Starting values that no row expects, so an output left unwritten is noticed.
    int index = -1, start = -1, end = -1;
    TString word;
    bool inWord = false;
    console->FindWordAtCursor(index, start, end, word, inWord);
    const std::string name = ToUTF8(c.line) + " @" + std::to_string(c.cursor);
    EXPECT_EQ(index, c.index) << name;
    EXPECT_EQ(start, c.start) << name;
    EXPECT_EQ(end, c.end) << name;
    EXPECT_EQ(word, c.word) << name;
    EXPECT_EQ(inWord, c.inWord) << name;
    EXPECT_LE(end, console->line.Len()) << name;
  }
}

TEST_F(ConsoleTest, TheFirstWordOffersTheCommandsThatBeginWithIt) {
  console->SetActive(true);
  const struct {
    std::wstring typed;
    std::vector<std::wstring> offered;
  } cases[] = {
      {L"S", {L"SET", L"SHOW", L"SAVE"}},
      {L"SA", {L"SAVE"}},
      {L"save", {}},
      {L"sh", {L"SHOW"}},
      {L"Q", {}},
  };
  for (const auto& c : cases) {
    // Empties the line, or each row would be typed after the one before.
    console->SetActive(true);
    Type(c.typed);
    EXPECT_EQ(Offered(), c.offered) << ToUTF8(c.typed);
  }
}

TEST_F(ConsoleTest, AfterSetOutfitAndACharacterTheOutfitsAreOffered) {
  const TQelObjRef hero = Make(eCharacters, "hero");
  Make(eOutfits, "winter", hero, fCharacterOutfits);
  Make(eOutfits, "summer", hero, fCharacterOutfits);
  // This character brings an outfit too, yet a single Unnamed is offered after hero.
  Make(eCharacters, "villain");
  console->SetActive(true);
  Type(L"SET OUTFIT");
  Type(L" ");
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"hero", L"villain"}));
  Type(L"hero");
  Type(L" ");
  // A new character comes with an outfit of its own.
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Unnamed", L"summer", L"winter"}));
  console->SetActive(true);
  Type(L"SET OUTFIT nobody");
  Type(L" ");
  EXPECT_TRUE(Offered().empty());
}

TEST_F(ConsoleTest, WhileATexturePageIsShownOnlyShowIsOffered) {
  console->pageMode = kTexturePage;
  console->SetActive(true);
  EXPECT_EQ(Offered(), std::vector<std::wstring>{L"SHOW"});
  Type(L"SHOW");
  Type(L" ");
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"ANIMATIONDETAILS", L"TEXTURES"}));
}

TEST_F(ConsoleTest, NamesDifferingInCaseShowTheFirstRunOnly) {
  for (const char* name : {"Door", "door", "Dome", "apple", "Dzz"}) Make(eConditions, name);
  console->SetActive(true);
  Type(L"SET CONDITION");
  Type(L" ");
  ASSERT_EQ(Offered(), (std::vector<std::wstring>{L"Dome", L"Door", L"Dzz", L"apple", L"door"}));
  // Matching ignores case but sorting does not, so the matches are not all neighbours: Dome and
  // Door stand at 0 and 1, door at 4 behind Dzz and apple. The pop-up holds one unbroken run and
  // takes the first, which leaves door out.
  Type(L"do");
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Dome", L"Door"}));
  Type(L"o");
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Door"}));
  // "door" exactly matches the first of its run alone, in its other case: nothing left to complete.
  Type(L"r");
  EXPECT_TRUE(Offered().empty());
}

TEST_F(ConsoleTest, SceneObjectsOfTheNamedScene) {
  const TQelObjRef hall = Make(eScenes, "Hall");
  Make(eObjects, "lamp", hall, fSceneObjects);
  Make(eObjects, "chair", hall, fSceneObjects);
  const TQelObjRef garden = Make(eScenes, "Garden");
  Make(eObjects, "tree", garden, fSceneObjects);
  // The current scene differs from the one typed, so chair and lamp can only come from the name
  // Hall in the line.
  currentScene = garden;
  console->SetActive(true);
  Type(L"CHANGE SCENE Hall");
  Type(L" ");
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"chair", L"lamp"}));
  console->SetActive(true);
  // No character called hero exists here; the objects follow from the scene name alone.
  Type(L"SET CHARACTERTOSCENEOBJECT hero Garden");
  Type(L" ");
  EXPECT_EQ(Offered(), std::vector<std::wstring>{L"tree"});
}

}  // namespace
