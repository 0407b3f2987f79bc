// The console's commands: what each line writes and what it leaves changed in the game, the
// console, the log and the Lua state.
#include "base/log_file.h"
#include "tests/devtools/console/console_fixture.h"

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/qelobjlist.h"
#include "devtools/console/trace_flags.h"
#include "lua/lua_state.h"
#include "tests/actions/null_game_control.h"

#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

using TLines = std::vector<std::wstring>;

// Records what the commands ask of the running game.
class TRecordingGameControl final : public actiontest::TNullGameControl {
public:
  // Stays what the test put there: ChangeCharacter records its target but does not touch current,
  // so a command that switches the character leaves hero in charge for whatever runs next.
  TQelObjRef GetCurrentCharacterData() override { return current; }
  void ChangeCharacter(const TQelObjRef& character, const TQelObjRef&) override { changedTo = character; }
  void ChangeScene(const TQelObjRef& scene, bool) override { shownScene = scene; }
  // Beaming and placing go to separate fields, so a case can tell which of the two calls a command
  // made as well as which objects it passed.
  void BeamCharacterToObject(const TQelObjRef& character, const TQelObjRef& object, bool, int32_t) override {
    beamed = character;
    beamedTo = object;
  }
  void PlaceCharacterAtObject(const TQelObjRef& character, const TQelObjRef& object, int32_t) override {
    placed = character;
    placedAt = object;
  }
  // Reports success, so a failure message from a SHOW ...ANIMATION line can't come from here. The
  // table's animation names don't exist, and started staying null shows that the lookup stopped
  // the command first.
  bool StartActionAnimation(const TQelObjRef& animation, bool) override {
    started = animation;
    return true;
  }

  // These are null until a command makes the matching call. Assigning a fresh
  // TRecordingGameControl therefore wipes the record, and a check such as changedTo.IsNull() means
  // that the call was not made.
  TQelObjRef current, changedTo, shownScene, beamed, beamedTo, placed, placedAt, started;
};

// Plays the console's host over a small fixed world: its overrides hand out the recording control
// and note loads and saves, while Run feeds a line through the console and returns the text. A
// test then compares that text, the recorded calls and the objects themselves. The commands look
// objects up by the names given in the constructor, so renaming or reordering them there changes
// what the tables expect.
class ConsoleCommands : public ConsoleTest {
public:
  // The address stays the same for the whole test, because the table resets control by assigning
  // to it in place.
  TActionGameControl* GetGameControl() override { return &control; }
  // Notes each request as a letter and a plain number, so "LOAD b05" is recorded as "B5". Number 7
  // is the one that fails, and the "LOAD S07" case expects the request to be recorded with nothing
  // written to the console.
  bool LoadSavegame(bool bookmark, int number) override {
    loads.push_back((bookmark ? L"B" : L"S") + std::to_wstring(number));
    return number != 7;
  }
  bool SaveSavegame(bool bookmark, int number) override {
    saves.push_back((bookmark ? L"B" : L"S") + std::to_wstring(number));
    return true;
  }
  // Unset except in the log file test, which is why the table expects "PRINT LOG" to answer
  // "Failed To Open Log".
  TString GetLogFilePath() override { return logPath; }

protected:
  ConsoleCommands() {
    hero = Make(eCharacters, "Hero");
    winter = Make(eOutfits, "winter", hero, fCharacterOutfits);
    villain = Make(eCharacters, "Villain");
    cloak = Make(eOutfits, "cloak", villain, fCharacterOutfits);
    hall = Make(eScenes, "Hall");
    // Entrance must be made before Door: "SET CHARACTERTOSCENE Hero Hall" is expected to pick
    // Entrance, the first object linked to the scene.
    entrance = Make(eObjects, "Entrance", hall, fSceneObjects);
    door = Make(eObjects, "Door", hall, fSceneObjects);
    // Door is the object here that is given a position, and "CHANGE SCENE Hall" without an object
    // name is expected to beam to it, although Entrance comes first in the scene.
    door.SetPoint(fObjectPosition, TPoint(300, 400), smChangedSilent);
    key = Make(eObjects, "Key", hall, fSceneObjects);
    // The item flag separates Key from Door: "ADD ITEM Door" is expected to say that Door was not
    // found, although an object of that name exists.
    key.SetBool(fObjectIsItem, true, smChangedSilent);
    menu = Make(eScenes, "Menu");
    menu.SetBool(fSceneIsMenu, true, smChangedSilent);
    // With an object in it, the menu can't be refused for being empty, so "Scene Is Not A Playable
    // Scene" has to come from the menu flag. The scene Empty covers the other refusal.
    Make(eObjects, "Start", menu, fSceneObjects);
    empty = Make(eScenes, "Empty");
    doorOpen = Make(eConditions, "door_open");
    doorOpen.SetBool(fConditionIsVariable, true, smChangedSilent);
    coins = Make(eValues, "Coins");
    coins.SetInt(fValueInt, 3, smChangedSilent);
    control.current = hero;
    currentScene = hall;
    // Without wrapping, a message is one output entry whatever the window's width, which the exact
    // comparisons rely on.
    console->wrapLines = false;
  }
  // The trace flags are global, not part of the fixture, so flags left set would carry over into
  // the next test.
  ~ConsoleCommands() override { SetTraceFlags(0); }

  /// Runs the line as Return does and gives what it wrote.
  TLines Run(const std::wstring& text) {
    // Parse must come before Execute, since it turns the line into the keyword that is then run.
    // Run doesn't clear outputLines itself, so the exact comparisons also demand that a command
    // drops the output of the one before: "ADD NOTHING" must give no lines right after "CLEAR
    // NOTHING" gave one.
    console->line = text;
    console->Parse();
    console->Execute();
    return TLines(console->outputLines.begin(), console->outputLines.end());
  }

  TRecordingGameControl control;
  TQelObjRef hero, winter, villain, cloak, hall, entrance, door, key, menu, empty, doorOpen, coins;
  std::vector<std::wstring> loads, saves;
  TString logPath;
};

// Each case gives a line, the exact output and a check of the state afterwards; nullptr means that
// the output alone is compared. The state that the checks depend on is put back before each line,
// so a case must not count on the effect of an earlier one.
TEST_F(ConsoleCommands, EachLineWritesItsMessageAndLeavesItsChange) {
  const struct {
    std::wstring line;
    TLines output;
    std::function<bool()> holds;
  } cases[] = {
      {L"PRINT LOG EXTRA", {L"Too Many Arguments"}, nullptr},
      {L"", {L"Invalid Command"}, nullptr},
      {L"FLY", {L"Invalid Command"}, nullptr},
      {L"CHANGE NOTHING", {L"Invalid Command Argument"}, nullptr},
      {L"SET NOTHING", {L"Invalid Command Argument"}, nullptr},
      {L"PRINT NOTHING", {L"Invalid Command Argument"}, nullptr},
      {L"SHOW NOTHING", {L"Invalid Command Argument"}, nullptr},
      {L"CLEAR NOTHING", {L"Invalid Command Argument"}, nullptr},
      {L"ADD NOTHING", {}, nullptr},
      {L"REMOVE NOTHING", {}, nullptr},
      {L"CHANGE CHARACTER Villain", {L"Current Character Changed"},
       [this] { return control.changedTo == villain; }},
      {L"SET CURRENTCHARACTER Villain", {L"Current Character Changed"},
       [this] { return control.changedTo == villain; }},
      {L"CHANGE CHARACTER Nobody", {L"Object Nobody Not Found"},
       [this] { return control.changedTo.IsNull(); }},
      {L"CHANGE SCENE Hall", {}, [this] { return control.beamedTo == door && control.beamed == hero; }},
      {L"CHANGE SCENE Hall Entrance", {}, [this] { return control.beamedTo == entrance; }},
      {L"CHANGE SCENE Hall Window", {L"Object Window Not Found"}, [this] { return control.beamedTo.IsNull(); }},
      {L"CHANGE SCENE Empty", {L"The Scene Empty Has No Objects"}, nullptr},
      {L"CHANGE SCENE Cellar", {L"Object Cellar Not Found"}, nullptr},
      {L"SET CONDITION door_open TRUE", {L"Condition Changed"},
       [this] { return doorOpen.GetBool(fConditionValue); }},
      {L"set condition door_open false", {L"Condition Not Changed"},
       [this] { return !doorOpen.GetBool(fConditionValue); }},
      {L"SET CONDITION door_open MAYBE", {L"Invalid Command Argument"}, nullptr},
      {L"SET CONDITION window_open TRUE", {L"Object window_open Not Found"}, nullptr},
      {L"SET VALUE Coins 12", {L"Value Changed"}, [this] { return coins.GetInt(fValueInt) == 12; }},
      {L"SET VALUE Coins 3", {L"Value Not Changed"}, [this] { return coins.GetInt(fValueInt) == 3; }},
      {L"SET VALUE Coins many", {L"Value Changed"}, [this] { return coins.GetInt(fValueInt) == 0; }},
      {L"SET VALUE Gold 1", {L"Object Gold Not Found"}, nullptr},
      {L"SET CHARACTERTOOBJECT Hero Door", {L"Character Set To Object"},
       [this] { return control.placed == hero && control.placedAt == door; }},
      {L"SET CHARACTERTOOBJECT Nobody Door", {L"Object Nobody Not Found"}, nullptr},
      {L"SET CHARACTERTOOBJECT Hero Window", {L"Object Window Not Found"}, nullptr},
      {L"SET CHARACTERTOSCENE Hero Hall", {L"Character Set To Object"},
       [this] { return control.placedAt == entrance; }},
      {L"SET CHARACTERTOSCENE Hero Menu", {L"Scene Is Not A Playable Scene"}, nullptr},
      {L"SET CHARACTERTOSCENE Hero Empty", {L"Scene Has No Objects"}, nullptr},
      {L"SET CHARACTERTOSCENEOBJECT Hero Hall Door", {L"Character Set To Object"},
       [this] { return control.placedAt == door; }},
      {L"SET CHARACTERTOSCENEOBJECT Hero Menu Door", {L"Object Door Not Found"}, nullptr},
      {L"SET OUTFIT Hero winter", {L"Outfit Changed"},
       [this] { return hero.GetLink(fCharacterCurrentOutfit) == winter; }},
      {L"SET OUTFIT Hero cloak", {L"Outfit Does Not Belong To Character"},
       [this] { return hero.GetLink(fCharacterCurrentOutfit).IsNull(); }},
      {L"SET OUTFIT Hero sandals", {L"Object sandals Not Found"}, nullptr},
      {L"SET TRACE ALL ON", {L"Trace Added"}, [] { return GetTraceFlags() == 7; }},
      {L"SET TRACE ACTION ON", {L"Trace Added"}, [] { return GetTraceFlags() == 2; }},
      {L"SET TRACE ACTION OFF", {L"Trace Cleared"}, [] { return GetTraceFlags() == 0; }},
      {L"SET TRACE SOUND ON", {L"Invalid Command Argument"}, [] { return GetTraceFlags() == 0; }},
      {L"SET TRACE ALL", {L"Invalid Command Argument"}, nullptr},
      {L"CLEAR TRACE EVERYTHING", {L"Invalid Command Argument"}, nullptr},
      {L"SET CONSOLEALPHA 5", {L"Invalid Command Value"}, [this] { return console->textAlpha == 1.0f; }},
      {L"SET CONSOLEALPHA 50", {}, [this] { return console->textAlpha == 0.5f; }},
      {L"SET CONSOLEALPHA 101", {L"Invalid Command Value"}, nullptr},
      {L"SET CONSOLEBGALPHA dark", {}, [this] { return console->backgroundAlpha == 0.0f; }},
      {L"SET CONSOLECOMMANDBGALPHA 20", {}, [this] { return console->commandBackgroundAlpha == 0.2f; }},
      {L"SET CONSOLECOMMANDBGALPHA -1", {L"Invalid Command Value"}, nullptr},
      {L"SET CONSOLEBGCOLOR RED", {}, [this] { return console->backgroundColour == 0x0000FF; }},
      {L"SET CONSOLEBGCOLOR darkgreen", {}, [this] { return console->backgroundColour == 0x008000; }},
      {L"SET CONSOLEBGCOLOR FF8000", {}, [this] { return console->backgroundColour == 0x0080FF; }},
      {L"SET CONSOLECOMMANDBGCOLOR nonsense", {}, [this] { return console->commandBackgroundColour == 0; }},
      {L"SET CONSOLEFONT 0", {L"Invalid Command Value"}, [this] { return console->fontIndex == 0; }},
      {L"SET CONSOLEFONT 4", {L"Invalid Command Value"}, [this] { return console->fontIndex == 0; }},
      {L"SET CONSOLEFONT 3", {}, [this] { return console->fontIndex == 2; }},
      {L"SET CONSOLETEXTWRAP ON", {}, [this] { return console->wrapLines; }},
      {L"SET CONSOLETEXTWRAP SOMETIMES", {L"Invalid Command Argument"}, [this] { return !console->wrapLines; }},
      {L"SHOW TEXTURES ON", {}, [this] { return console->pageMode == kTexturePage; }},
      {L"SHOW ANIMATIONDETAILS ON", {}, [this] { return console->pageMode == kAnimationPage; }},
      {L"SHOW TEXTURES", {L"Invalid Command Value"}, [this] { return console->pageMode == kOutputPage; }},
      {L"SHOW SCENE Hall", {}, [this] { return control.shownScene == hall; }},
      {L"SHOW SCENE Cellar", {L"Object Cellar Not Found"}, [this] { return control.shownScene.IsNull(); }},
      {L"SHOW CHARACTER Nobody", {L"Object Nobody Not Found"}, nullptr},
      {L"SHOW OBJECTANIMATION Door swing", {L"Object swing Not Found"}, [this] { return control.started.IsNull(); }},
      {L"SHOW CHARACTERANIMATION Hero wave", {L"Object wave Not Found"}, nullptr},
      {L"SHOW CHARACTERANIMATION Nobody wave", {L"Object Nobody Not Found"}, nullptr},
      {L"ADD ITEM Key", {L"Item Added"}, [this] {
         // The list has to hold exactly one entry, which also shows that the reset before this
         // line emptied what hero carried.
         TQelObjList items;
         return hero.GetLinkList(fCharacterItems, kStoredOrder, items) && items.Count() == 1;
       }},
      {L"ADD ITEM Door", {L"Object Door Not Found"}, nullptr},
      {L"REMOVE ITEM Key", {L"Item Does Not Exist"}, nullptr},
      {L"REMOVE ACTION intro", {L"Object intro Not Found"}, nullptr},
      {L"REMOVE ANIMATION 12", {L"Object 12 Not Found"}, nullptr},
      {L"LOAD B3", {}, [this] { return loads.empty(); }},
      {L"LOAD B003", {}, [this] { return loads.empty(); }},
      {L"LOAD X05", {}, [this] { return loads.empty(); }},
      {L"LOAD b05", {}, [this] { return loads == std::vector<std::wstring>{L"B5"}; }},
      {L"LOAD S07", {}, [this] { return loads == std::vector<std::wstring>{L"S7"}; }},
      {L"LOAD B-1", {L"Invalid Command Value"}, [this] { return loads.empty(); }},
      {L"SAVE B08", {}, [this] { return saves == std::vector<std::wstring>{L"B8"}; }},
      {L"SAVE s02", {}, [this] { return saves == std::vector<std::wstring>{L"S2"}; }},
      {L"PRINT LOG", {L"Failed To Open Log"}, nullptr},
      // Missing and quoted names.
      {L"SET CONDITION", {L"Invalid Command Argument"}, nullptr},
      {L"SET VALUE", {L"Object  Not Found"}, nullptr},
      {L"CHANGE CHARACTER \"The Hero\"", {L"Object The Hero Not Found"}, nullptr},
      {L"SET CHARACTERTOSCENEOBJECT \"Hero\" Hall \"Do or\"", {L"Object Do or Not Found"}, nullptr},
      {L"REMOVE ITEM", {L"Object  Not Found"}, nullptr},
      {L"SHOW OBJECTANIMATION", {L"Object  Not Found"}, nullptr},
      {L"LOAD", {}, [this] { return loads.empty(); }},
      {L"LOAD S1x", {}, [this] { return loads == std::vector<std::wstring>{L"S1"}; }},
      {L"SAVE Bxx", {}, [this] { return saves == std::vector<std::wstring>{L"B0"}; }},
  };
  for (const auto& c : cases) {
    // Every line meets the same game.
    control = TRecordingGameControl();
    // The assignment above also made current null, so hero has to be put back before a line that
    // acts on the current character, such as "ADD ITEM Key".
    control.current = hero;
    // Without this, the Key added by one case would still be there for "REMOVE ITEM Key", which
    // expects "Item Does Not Exist".
    hero.SetLinkList(fCharacterItems, TQelObjList(), false);
    // The refused cloak must leave no outfit set, which could not be seen if winter from the case
    // before were still worn.
    hero.ClearLink(fCharacterCurrentOutfit, false);
    doorOpen.SetBool(fConditionValue, false, smChangedSilent);
    // Back to 3 so that "SET VALUE Coins 3" finds its own value and answers "Value Not Changed",
    // although the case before it stored 12.
    coins.SetInt(fValueInt, 3, smChangedSilent);
    // A rejected value must leave the setting alone, so it starts from a known one: "SET
    // CONSOLEALPHA 5" has to keep 1.0. The two background alphas and backgroundColour are not
    // reset here, so a case that checks one of them has to set it itself.
    console->textAlpha = 1.0f;
    // Not zero, so that the unknown colour name "nonsense", which is expected to give 0, makes a
    // visible change.
    console->commandBackgroundColour = 0xA00000;
    console->fontIndex = 0;
    console->wrapLines = false;
    console->pageMode = kOutputPage;
    loads.clear();
    saves.clear();
    // OFF needs the bit set to have something to clear. ON starts with it set as well, so the
    // expected 2 shows that adding a flag twice keeps it, where a toggle would give 0. Other lines
    // start from no flags.
    if (c.line == L"SET TRACE ACTION OFF" || c.line == L"SET TRACE ACTION ON") SetTraceFlags(kTraceActions);
    else SetTraceFlags(0);
    // Fonts are numbered from 1 on the command line and from 0 in fontIndex. With three fonts,
    // "SET CONSOLEFONT 3" gives index 2, while 0 and 4 are out of range.
    canvas.fontCount = 3;
    const std::string name = ToUTF8(c.line);
    EXPECT_EQ(Run(c.line), c.output) << name;
    // A case built with nullptr holds an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.holds) {
      EXPECT_TRUE(c.holds()) << name;
    }
  }
}

// Works out the bits from what remains: 7 without ANIMATION is 6, so that bit is 1; 6 without
// PICTURE is 2, so that bit is 4; the 2 left over is the ACTION bit.
TEST_F(ConsoleCommands, TracesAddAndClearBitByBit) {
  Run(L"SET TRACE ALL ON");
  EXPECT_EQ(GetTraceFlags(), 7);
  EXPECT_EQ(Run(L"CLEAR TRACE ANIMATION"), TLines{L"Trace Cleared"});
  EXPECT_EQ(GetTraceFlags(), 6);
  Run(L"CLEAR TRACE PICTURE");
  EXPECT_EQ(GetTraceFlags(), 2);
  Run(L"CLEAR TRACE ALL");
  EXPECT_EQ(GetTraceFlags(), 0);
}

// The second removal is what proves that the refused second addition stored nothing: had Key been
// linked twice, one link would still be there to remove.
TEST_F(ConsoleCommands, AnItemAlreadyCarriedIsNotAddedTwiceAndGoesOnce) {
  EXPECT_EQ(Run(L"ADD ITEM Key"), TLines{L"Item Added"});
  EXPECT_EQ(Run(L"ADD ITEM Key"), TLines{L"Item Already Exists"});
  EXPECT_EQ(Run(L"REMOVE ITEM Key"), TLines{L"Item Removed"});
  EXPECT_EQ(Run(L"REMOVE ITEM Key"), TLines{L"Item Does Not Exist"});
}

TEST_F(ConsoleCommands, HelpHasFortyNineLinesEightOfThemEmpty) {
  const TLines help = Run(L"HELP");
  EXPECT_EQ(help.size(), 49u);
  EXPECT_EQ(std::count(help.begin(), help.end(), std::wstring()), 8);
  EXPECT_EQ(help.front(), L"ADD ITEM item");
  // Index 28 is the 29th line with the empty ones counted, so adding or removing help text above
  // it moves this expectation too.
  EXPECT_EQ(help[28], L"SET CURRENTCHARACTER character");
  // Every line the help offers parses as a command.
  for (const std::wstring& line : help) {
    // Empty lines would parse as no command. Lines with a '[' and those starting with EXEC are
    // left out of the check.
    if (line.empty() || line.find(L'[') != std::wstring::npos || line.starts_with(L"EXEC")) continue;
    console->line = line;
    // Parsed but not executed: words such as "item" and "character" in the help are placeholders,
    // so running the lines would test lookups instead of the keywords.
    console->Parse();
    EXPECT_GT(console->keyword, 0) << ToUTF8(line);
  }
}

TEST_F(ConsoleCommands, WrappingBreaksWideLinesToTheScreen) {
  // The width comes to 150: a margin of 10 and twenty characters of 7 each.
  window = TSize(10 + 7 * 20, 600);  // twenty characters beside the margin
  const std::wstring wide(50, L'x');
  // A name of 50 characters can't fit in 20 columns, so wrapping has to split it over at least
  // three lines.
  Make(eScenes, ToUTF8(wide).c_str());
  console->wrapLines = true;
  const TLines wrapped = Run(L"PRINT SCENES");
  // Switched off by command instead of through the field, so the second listing also shows that
  // the command takes effect.
  Run(L"SET CONSOLETEXTWRAP OFF");
  const TLines whole = Run(L"PRINT SCENES");
  EXPECT_GT(wrapped.size(), whole.size());
  for (const std::wstring& line : wrapped) EXPECT_LE(line.size(), 20u);
  // Longer than 50, not equal to it: the unwrapped line must hold the full name and something
  // beside it in one piece.
  EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const std::wstring& line) { return line.size() > 50; }));
}

TEST_F(ConsoleCommands, AnimationMemoryTextNamesItsUnit) {
  EXPECT_EQ(std::wstring(AnimationMemoryText({})), L"Total size of all active animations in graphics memory: 0 Bytes");
  const TLines listed = Run(L"PRINT ANIMATIONS");
  // Has to stop the test here, because size() - 2 on a shorter list would wrap round to a huge
  // index.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[listed.size() - 2], L"");
  EXPECT_EQ(listed.back(), std::wstring(AnimationMemoryText({})));
}

// The log file as cat shows it, line by line.
std::vector<std::string> FileLines(const std::string& path) {
  // Binary mode keeps the bytes as they are. getline drops each '\n', and a newline at the end of
  // the file does not produce an extra empty line.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Uses a real temporary file as the process log, so that writing, printing and clearing meet in
// the same open stream. The holder lives on this test's stack and must be uninstalled before the
// test ends.
TEST_F(ConsoleCommands, PrintLogShowsTheFileAndClearLogEmptiesItInPlace) {
  char name[] = "/tmp/console-log-XXXXXX";
  // mkstemp replaces the X's in name itself, so the array must be writable and holds the real path
  // from here on.
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // The stream takes over the descriptor, so the fclose below closes both and fd must not be
  // closed separately.
  TLogFileHolder holder{fdopen(fd, "w+")};
  TLogFileHolder* previous = SetLogFile(&holder);
  logPath = FromUTF8(name);
  LogMessage(kLogError, L"first line %d", 1);
  // The accented letter takes two bytes in the UTF-8 file, so the comparison below also covers the
  // conversion to wide text and back.
  LogMessage(kLogError, L"second line with \u00e9");

  const TLines printed = Run(L"PRINT LOG");
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(printed.front(), L"Log Output:");
  EXPECT_EQ(printed.back(), L"End Of Log");
  std::vector<std::string> shown;
  // Leaves out the heading and the closing line. With two lines in the file, printed has four
  // entries and the loop takes indexes 1 and 2.
  for (size_t i = 1; i + 1 < printed.size(); ++i) shown.push_back(ToUTF8(printed[i]));
  EXPECT_EQ(shown, FileLines(name));

  EXPECT_EQ(Run(L"CLEAR LOG"), TLines{L"Log Cleared"});
  // Written through the same stream that was open before the clearing, which shows that the log
  // goes on working without being reopened.
  LogMessage(kLogError, L"after the clearing");
  std::ifstream in(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // If the file were cut to nothing while the stream kept its old write position, the next message
  // would land at that offset and the gap before it would read as zero bytes.
  EXPECT_EQ(bytes.find('\0'), std::string::npos);
  const std::vector<std::string> lines = FileLines(name);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("after the clearing"), std::string::npos);

  // The earlier log goes back before the stream is closed; otherwise the log would still point at
  // a closed FILE and at a holder about to go out of scope.
  SetLogFile(previous);
  fclose(holder.file);
  // The answer depends on whether a log was installed before this test: with none, there is
  // nothing to clear and the command reports failure.
  EXPECT_EQ(Run(L"CLEAR LOG"), TLines{previous ? L"Log Cleared" : L"Failed To Clear Log"});
  std::remove(name);
}

// Adds a live Lua state to the same world. The base constructor has already built the objects when
// InitLua runs, and this destructor runs before the base ones, so Lua is closed while the fixture
// still exists.
class ConsoleExec : public ConsoleCommands {
protected:
  ConsoleExec() { InitLua(&game, L"", L"", L""); }
  ~ConsoleExec() override { CloseLua(); }

  // What lua5.3 says of the chunk loaded under its own text as name and called: "ok", or the
  // error message.
  static std::string Reference(const std::string& chunk) {
    // The chunk travels in a file whose path goes through the CHUNK variable, so quotes,
    // backslashes and newlines in it never pass through the shell.
    char name[] = "/tmp/console-chunk-XXXXXX";
    const int fd = mkstemp(name);
    FILE* file = fdopen(fd, "wb");
    fwrite(chunk.data(), 1, chunk.size(), file);
    // Closing flushes the buffered bytes, which must be on file before the interpreter opens it.
    fclose(file);
    // load without a name uses the chunk's text as its name, so messages begin with [string "..."]
    // just as the console's must. An error value that is not a string is described by its type, as
    // for error({}). The script sits inside double quotes on the shell command line, so it must
    // contain no double quote, dollar sign, backtick or backslash.
    const std::string script =
        "local f = assert(io.open(os.getenv('CHUNK'), 'rb')) local c = f:read('a') f:close() "
        "local fn, e = load(c) if fn then local ok, r = pcall(fn) if ok then io.write('ok') return end e = r end "
        "io.write(type(e) == 'string' and e or '(error object is a ' .. type(e) .. ' value)')";
    FILE* pipe = popen(("CHUNK=" + std::string(name) + " lua5.3 -e \"" + script + "\"").c_str(), "r");
    std::string out;
    char buffer[512];
    // Reads until the pipe ends, since a message can be longer than the buffer. If the interpreter
    // doesn't start, the result has no text and the comparisons in the test fail.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    std::remove(name);
    return out;
  }
};

TEST_F(ConsoleExec, ChunksRunOrFailAsTheReferenceInterpreterSays) {
  // Covers chunks that return several values, set a global, fail to compile, fail while running,
  // or raise a table instead of a message. The last one puts a newline inside the message, which
  // must still come out as one output entry.
  const std::string chunks[] = {
      "return 1, 2, 3",
      "x = 1 + 1",
      "x =",
      "error('boom')",
      "local t = nil; return t.x",
      "error({})",
      "return ('a'):rep(10) .. #'\xc3\xa9'",
      "for i = 1 do end",
      "error('line one\\nline two')",
  };
  lua_State* L = GetLuaState();
  ASSERT_NE(L, nullptr);
  lua_pushinteger(L, 42);  // something of the caller's on the stack
  for (const std::string& chunk : chunks) {
    const int top = lua_gettop(L);
    const TLines out = Run(L"EXEC " + std::wstring(FromUTF8(chunk)));
    // The height must be the same after success and after failure: "return 1, 2, 3" must not leave
    // its results behind, nor a failed chunk its error value.
    EXPECT_EQ(lua_gettop(L), top) << chunk;
    const std::string reference = Reference(chunk);
    ASSERT_EQ(out.size(), 1u) << chunk;
    if (reference == "ok") EXPECT_EQ(out[0], L"Success Executing Script") << chunk;
    else EXPECT_EQ(ToUTF8(out[0]), "Script Execution Failed:" + reference) << chunk;
  }
  // Equal height alone would not show that the caller's value survived, so the 42 itself is
  // checked before it is popped.
  EXPECT_EQ(lua_tointeger(L, -1), 42);
  lua_pop(L, 1);
}

TEST_F(ConsoleExec, AMegabyteChunkRuns) {
  // Starts with 12 bytes and grows by 10 a time until it reaches 1048576, which takes 104857
  // additions and ends at 1048582 bytes. The whole chunk goes in as one console line, so a length
  // limit on the way to Lua would cut it and show up here.
  std::string chunk = "local s = 0 ";
  while (chunk.size() < (1u << 20)) chunk += "s = s + 1 ";
  const int top = lua_gettop(GetLuaState());
  EXPECT_EQ(Run(L"EXEC " + std::wstring(FromUTF8(chunk))), TLines{L"Success Executing Script"});
  EXPECT_EQ(lua_gettop(GetLuaState()), top);
}

}  // namespace
