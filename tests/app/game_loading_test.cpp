/*
 * Writes small games to a temporary folder, loads them into a game control and checks the state of
 * the running game, or the log when a load must fail. The usual path is to change a TFixtureGame,
 * save it, then call PreloadGame and LoadGame in that order with the same variables, because both
 * calls can rewrite what they are given. Tests that go through several files build a new engine
 * and control for each, while the replacing tests keep one control and swap its game. The text
 * language and the script registries outlive a control, so the tests that set them also reset
 * them.
 */
#include "app/game_control.h"

#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/startup/standard_paths.h"
#include "base/path.h"
#include "data/game/action_commands.h"
#include "data/game/text_language.h"
#include "files/composedfile.h"
#include "files/memberpath.h"
#include "files/containerpasswords.h"
#include "lua/script_registries.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "tests/app/game_fixture.h"
#include "tests/lua/counted_callables.h"

#include <filesystem>
#include <functional>

namespace {

// Makes a std::string of the name, so that EXPECT_EQ compares the text and not two pointers.
std::string Name(const TQelObjRef& object) { return object.GetName().CStr(); }

// Looks for the text anywhere in the captured log, whichever load wrote it. In a loop, a message
// from an earlier round can therefore satisfy a later one.
bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

class GameLoading : public GameLoadingFixture {};

TEST_F(GameLoading, AGameComesToLifeWithItsCharactersAndRunsItsController) {
  TFixtureGame fixture;
  const TString path = Save(fixture);
  // The script opens its marker by a relative name, so the file turns up in the game's folder only
  // if the working directory was changed before the script ran.
  Write("controller.lua", "local f = io.open('controller.marker', 'w') f:write('ran') f:close()");
  // Starts somewhere else on purpose; otherwise the check of the working directory below could
  // pass without the load doing anything.
  SetWorkingDirectory(L"/");
  ASSERT_TRUE(Load(path)) << log.Bytes();

  EXPECT_TRUE(Logged(log, "Interfaces loaded. Needed time: ")) << log.Bytes();
  EXPECT_TRUE(Logged(log, "Scripts loaded. Needed time: ")) << log.Bytes();
  EXPECT_EQ(testsupport::ReadFileBytes(File("controller.marker")), "ran");
  EXPECT_EQ(GetCwd() + L"/", FromUTF8(dir.File("")));
  EXPECT_EQ(control.GetGamePath().GetFullPath(), path);

  // The control reads the file into a database of its own, so objects are matched with the
  // fixture's by name and not by reference.
  const TQelObjRef game = control.GetGame().GetGameObjectRef();
  // Fatal on a mismatch, since the next two lines index the list. The roster keeps the order in
  // which the characters were created.
  ASSERT_EQ(control.GetRoster().GetAll().size(), 2u);
  const THCharacter& hero = *control.GetRoster().GetAll()[0];
  const THCharacter& sidekick = *control.GetRoster().GetAll()[1];
  EXPECT_EQ(Name(hero), "hero");
  EXPECT_EQ(control.GetCurrentCharacter(), &hero);
  EXPECT_EQ(control.GetRoster().GetFollowed(), &hero);
  // Given a character, the lookup must return that very object of the roster and not a copy.
  EXPECT_EQ(control.FindRunningCharacter(sidekick), &sidekick);
  EXPECT_EQ(Name(game.GetLink(fGameCurrentCharacter)), "hero");
  EXPECT_EQ(Name(game.GetLink(fGameScrollCharacter)), "hero");
  EXPECT_EQ(Name(game.GetLink(fGameCurrentScene)), "hall");
  EXPECT_EQ(Name(control.GetCurrentSceneData()), "hall");
  EXPECT_EQ(hero.GetInt(fCharacterDirection), 270);  // the door faces -1
  // The window's 90 is taken over as it is, unlike the door's -1.
  EXPECT_EQ(sidekick.GetInt(fCharacterDirection), 90);
  EXPECT_EQ(hero.GetPosition(), TPoint(100, 200));
  EXPECT_EQ(Name(sidekick.GetLink(fCharacterScene)), "hall");
  EXPECT_TRUE(game.GetBool(fGameScrollCenterCharacter));
  EXPECT_EQ(control.GetLastCursorPosition(), TPoint(-1, -1));
}

TEST_F(GameLoading, AnInvalidCastOfCharactersFailsTheInitialisation) {
  struct Case {
    const char* name;
    std::function<void(TFixtureGame&)> change;
    const char* message;
  };
  // Both changes leave a file that still passes the preload; the fault must show up in LoadGame,
  // when the game is initialised.
  const Case cases[] = {
      {"no characters",
       [](TFixtureGame& f) {
         f.hero.DeleteObject();
         f.sidekick.DeleteObject();
         f.scene.DeleteObject();
       },
       "There must be at least one character for a valid game."},
      // Without scenes the data checks let a game without a first character pass.
      {"no first character",
       [](TFixtureGame& f) {
         f.game.SetLink(fGameFirstCharacter, TQelObjRef(), false);
         f.scene.DeleteObject();
       },
       "An active character must be defined for a valid game."},
  };
  for (const Case& c : cases) {
    // A new fixture per case, because the change deletes objects from it.
    TFixtureGame fixture;
    c.change(fixture);
    const TString path = Save(fixture, std::string(c.name) + ".qed");
    // Declared before the control that refers to it, so it is destroyed after it. Every round
    // starts with a control that has loaded nothing yet.
    TEngine engine;
    TGameControl other{engine};
    TString data = path, password, language;
    ASSERT_TRUE(other.PreloadGame(data, password, false)) << c.name;
    EXPECT_FALSE(other.LoadGame(data, password, language, false)) << c.name;
    EXPECT_TRUE(Logged(log, c.message)) << c.name << log.Bytes();
    EXPECT_TRUE(Logged(log, "Failed to initialize game.")) << c.name;
  }
}

TEST_F(GameLoading, BadGameFilesFailAndSayWhy) {
  TFixtureGame fixture;
  const TString path = Save(fixture);
  const std::string text = testsupport::ReadFileBytes(ToUTF8(path));
  std::string old = text;
  // The 13 characters are the whole attribute, version=\"200\" without the backslashes. 98 is the
  // highest version still refused. If the attribute were not found, replace would throw, so the
  // test cannot run on with an unchanged file.
  old.replace(old.find("version=\"200\""), 13, "version=\"98\"");
  Write("old.qed", old);
  // Cut in the middle, so the start still looks like a project while the end is missing.
  Write("truncated.qed", text.substr(0, text.size() / 2));
  Write("corrupt.qed", "<?xml this is not a project");
  struct Case {
    const char* file;
    const char* message;  // besides the database load's own
  };
  const Case cases[] = {
      {"missing.qed", ""},
      {"corrupt.qed", ""},
      {"truncated.qed", ""},
      {"old.qed", "only games in Version >= 99 are supported"},
  };
  for (const Case& c : cases) {
    TEngine engine;
    TGameControl other{engine};
    TString data = FromUTF8(File(c.file)), password, language;
    // The test does not fix which pass refuses a file. If the preload lets it through, the load
    // has to fail and name the file; either way no character may be left in the roster.
    const bool preloaded = other.PreloadGame(data, password, false);
    if (preloaded) {
      EXPECT_FALSE(other.LoadGame(data, password, language, false)) << c.file;
      EXPECT_TRUE(Logged(log, "Error loading game data from file '" + File(c.file) + "'")) << log.Bytes();
    }
    EXPECT_TRUE(Logged(log, c.message)) << c.file;
    EXPECT_TRUE(other.GetRoster().GetAll().empty()) << c.file;
  }
}

TEST_F(GameLoading, TheFileFormIsToldByExtensionOrSignature) {
  TFixtureGame fixture;
  const TString path = Save(fixture);
  const std::string text = testsupport::ReadFileBytes(ToUTF8(path));
  // The same project text is written under two names. As project.dat it is recognised by its first
  // characters, as game.exe the extension decides and it is refused.
  Write("project.dat", text);
  Write("data.bin", "QEL3 but nothing else");
  Write("game.exe", text);
  struct Case {
    const char* file;
    bool preloads;
    bool absolute;  // the path comes back absolute
  };
  const Case cases[] = {
      {"project.dat", true, true},  // "<?xm"
      {"data.bin", false, false},   // "QEL3": packed, and no container
      {"game.exe", false, false},   // packed by its extension whatever it holds
  };
  for (const Case& c : cases) {
    TEngine engine;
    TGameControl other{engine};
    TString data = FromUTF8(File(c.file)), password;
    EXPECT_EQ(other.PreloadGame(data, password, false), c.preloads) << c.file;
    // The path is an in-out argument, but it is checked just where the preload succeeds.
    if (c.absolute) {
      EXPECT_EQ(data, FromUTF8(File(c.file)));
    }
  }
}

TEST_F(GameLoading, ARelativeGamePathIsTakenFromTheResources) {
  TFixtureGame fixture;
  Save(fixture);
  const std::string resources = ToUTF8(TStandardPaths().GetResourcesDir());
  // Expressed from the resources folder and not from the working directory, which is what makes
  // this path a test of where the preload starts.
  TString data = FromUTF8(std::filesystem::relative(File("game.qed"), resources).string()), password;
  EXPECT_TRUE(control.PreloadGame(data, password, false)) << log.Bytes();
  // Asks the file system whether both names lead to the same file, since the joined path may still
  // contain \"..\" parts and differ as text.
  EXPECT_TRUE(std::filesystem::equivalent(ToUTF8(control.GetGamePath().GetFullPath()), File("game.qed")));
  EXPECT_TRUE(Logged(log, "m_gamePath: " + resources)) << log.Bytes();
}

TEST_F(GameLoading, APackedGameIsReadFromItsLastMember) {
  TFixtureGame fixture;
  // This member comes first in the container and is no project, so a load that took the first
  // member would fail.
  Write("readme.txt", "extra member");
  const TString project = Save(fixture);
  TComposedFile container;
  container.ResetForWriting(-1, kComposedMain, true);
  TString member;
  ASSERT_TRUE(container.AddFile(FromUTF8(File("readme.txt")), &member, nullptr, 0));
  ASSERT_TRUE(container.AddFile(project, &member, nullptr, 0));
  // Written with the game data password while the preload below is given none, so the preload has
  // to supply it and hand it back.
  ASSERT_TRUE(container.Write(FromUTF8(File("game.qel")), ContainerPasswords().gameData, nullptr));
  // With the loose project gone, the container is the one place the game can come from.
  std::filesystem::remove(ToUTF8(project));

  TString data = FromUTF8(File("game.qel")), password, language;
  ASSERT_TRUE(control.PreloadGame(data, password, true)) << log.Bytes();
  // The path now names a member inside the container. Its last number, 1, fits the project being
  // the second member counted from 0.
  EXPECT_EQ(data, FromUTF8(File("game.qel#v#-01#00001#")));
  EXPECT_EQ(password, ContainerPasswords().gameData);
  // The rewritten path and password go straight into the second pass, which needs both to open the
  // member.
  ASSERT_TRUE(control.LoadGame(data, password, language, false)) << log.Bytes();
  EXPECT_EQ(control.GetRoster().GetAll().size(), 2u);
}

TEST_F(GameLoading, TheTextLanguageIsTheNamedOneElseTheFirst) {
  TFixtureGame fixture;
  TQelObjList standard;
  fixture.db.GetTableObjects(eLanguages, standard, false);
  // Clears away the languages a new game brings along, so that English is the first one and German
  // the second. The list is collected before anything is deleted.
  for (TQuenvalineObject* language : standard) TQelObjRef(language).DeleteObject();
  const TQelObjRef english = fixture.Create(eLanguages, fixture.game, fGameLanguages, "English");
  const TQelObjRef german = fixture.Create(eLanguages, fixture.game, fGameLanguages, "German");
  // The standard language is deliberately not the first, so the two fallbacks can be told apart.
  fixture.game.SetLink(fGameStandardLanguage, german, false);
  const TString path = Save(fixture);
  struct Case {
    const wchar_t* asked;
    const wchar_t* chosen;
    int32_t language;
  };
  // No name asked for gives the standard language, German, and writes its name back. An unknown
  // name such as Klingon is left as it was, but the texts fall back to the first language,
  // English.
  const Case cases[] = {{L"", L"German", german.GetKey().objectId},
                        {L"English", L"English", english.GetKey().objectId},
                        {L"Klingon", L"Klingon", english.GetKey().objectId}};
  for (const Case& c : cases) {
    TEngine engine;
    TGameControl other{engine};
    TString data = path, password, language = c.asked;
    ASSERT_TRUE(other.PreloadGame(data, password, false));
    ASSERT_TRUE(other.LoadGame(data, password, language, false)) << log.Bytes();
    EXPECT_EQ(language, c.chosen);
    // Object ids survive saving and loading, so the id from the fixture can be compared with the
    // one in use.
    EXPECT_EQ(GetCurrentTextLanguage(), c.language) << ToUTF8(c.asked);
  }
  // The current language is not part of a control and would otherwise carry over into the next
  // test.
  SetCurrentTextLanguage(TQelObjRef());
}

// An execution type is a key code, with 10000 added when the release counts instead of the press:
// 10013 becomes key 13 with kind 2, and 1010003 becomes 1000003 with kind 5. 10014 stays whole
// with kind 1, because 14 is not a known key.
TEST_F(GameLoading, KeyBindingsComeFromTheActionsExecutionTypes) {
  TFixtureGame fixture;
  struct Case {
    int32_t executionType;
    int32_t key;
    int32_t kind;
    int32_t partCommand;  // of its one action part, 0 for none
    int32_t partInt;
    bool skipsText;
  };
  // skipsText depends on the action's part: command 107 sets it, and command 153 does so with the
  // value 1 but not with 0. The last two cases share key 32, and both bindings must be kept.
  const Case cases[] = {
      {13, 13, 1, 0, 0, false},                   // return down
      {10013, 13, 2, 0, 0, false},                // return up
      {1000003, 1000003, 4, 0, 0, false},         // controller button down
      {1010003, 1000003, 5, 0, 0, false},         // controller button up
      {10014, 10014, 1, 0, 0, false},             // not a known key plus 10000
      {0x40000050 + 10000, 0x40000050, 2, 107, 0, true},
      {32, 32, 1, 153, 1, true},
      {32, 32, 1, 153, 0, false},
  };
  for (const Case& c : cases) {
    TQelObjRef action = fixture.Create(eActions, fixture.game, fGameActions, "key");
    action.SetInt(fActionExecutionType, c.executionType, 2);
    if (c.partCommand != 0) {
      TQelObjRef part = fixture.Create(eActionParts, action, fActionActionParts, "part");
      part.SetInt(fActionPartCommand, c.partCommand, 2);
      part.SetInt(fActionPartInt, c.partInt, 2);
    }
  }
  const TString path = Save(fixture);
  ASSERT_TRUE(Load(path)) << log.Bytes();
  const std::vector<TKeyBinding>& bindings = control.GetKeys().GetKeyBindings();
  // The bindings follow the order in which the actions were created, so case i is compared with
  // binding i. The size is asserted first to keep the index in range.
  ASSERT_EQ(bindings.size(), std::size(cases));
  for (size_t i = 0; i < bindings.size(); ++i) {
    EXPECT_EQ(bindings[i].keyCode, cases[i].key) << i;
    EXPECT_EQ(bindings[i].eventKind, cases[i].kind) << i;
    EXPECT_EQ(bindings[i].skipsText, cases[i].skipsText) << i;
    EXPECT_EQ(bindings[i].action.GetInt(fActionExecutionType), cases[i].executionType) << i;
  }
}

TEST_F(GameLoading, CursorsAndButtonCursorsAreRegistered) {
  TFixtureGame fixture;
  fixture.Create(eCursors, fixture.game, fGameCursors, "arrow");
  fixture.Create(eCursors, fixture.game, fGameCursors, "wait");
  const TString path = Save(fixture);
  ASSERT_TRUE(Load(path)) << log.Bytes();
  // Two cursors were created, and exactly two entries must come of them.
  EXPECT_EQ(control.GetCursorControl().GetEntries().size(), 2u);
}

TEST_F(GameLoading, ReplacingWithAMissingFileKeepsTheRunningGame) {
  TFixtureGame fixture;
  const TString path = Save(fixture);
  ASSERT_TRUE(Load(path));
  // Kept for comparison. The same pointer afterwards means that the running game was left alone
  // and not loaded anew.
  THCharacter* hero = control.GetCurrentCharacter();
  EXPECT_FALSE(control.ReplaceGame(wxFileName(L"other.qed"), true));
  // The bare name given above is looked up in the folder of the running game, as the full path in
  // the message shows.
  EXPECT_TRUE(Logged(log, "game file does not exists " + File("other.qed"))) << log.Bytes();
  EXPECT_EQ(control.GetCurrentCharacter(), hero);
}

// A game names the next one, and so does a savegame's game file: beside the game is out of
// its reach.
TEST_F(GameLoading, ReplacingWithAGameBesideTheGamesFolderIsRefused) {
  TFixtureGame first;
  ASSERT_TRUE(Load(Save(first)));
  THCharacter* hero = control.GetCurrentCharacter();
  testsupport::TempDir beside;
  TFixtureGame second;
  // The way from the game's folder into its neighbour, something like ../name/game.qed.
  const std::string escape = std::filesystem::relative(beside.File("game.qed"), File("")).string();
  // Makes sure that the path really leads out of the folder; without that the refusal below would
  // prove nothing.
  ASSERT_EQ(escape.rfind("../", 0), 0u);
  // The game exists and could be loaded, so it is refused for its place and not because it is
  // missing.
  Save(second, escape);
  for (const std::string& path : {escape, std::string("..")}) {
    EXPECT_FALSE(control.ReplaceGame(wxFileName(FromUTF8(path)), true)) << path;
    EXPECT_TRUE(Logged(log, "replaceGame: refused reading of")) << log.Bytes();
    EXPECT_EQ(control.GetCurrentCharacter(), hero);
  }
}

TEST_F(GameLoading, ReplacingLoadsTheOtherGameInPlace) {
  TFixtureGame first;
  first.Create(eInterfaces, first.game, fGameInterfaces, "old");
  ASSERT_TRUE(Load(Save(first)));
  ASSERT_EQ(control.GetInterfaces().size(), 1u);
  TFixtureGame second;
  // Gives the second game another first character, so the current character tells which of the two
  // games is running.
  second.game.SetLink(fGameFirstCharacter, second.sidekick, false);
  for (const char* name : {"new", "newer"}) second.Create(eInterfaces, second.game, fGameInterfaces, name);
  std::filesystem::create_directory(File("next"));
  Save(second, "next/game.qed");
  ASSERT_TRUE(control.ReplaceGame(wxFileName(L"next/game.qed"), false)) << log.Bytes();
  EXPECT_EQ(control.GetRoster().GetAll().size(), 2u);
  ASSERT_NE(control.GetCurrentCharacter(), nullptr);
  EXPECT_EQ(Name(*control.GetCurrentCharacter()), "sidekick");
  // The old game had one interface and the new one has two. A count of 3 would mean that the old
  // one was not removed.
  ASSERT_EQ(control.GetInterfaces().size(), 2u);
  EXPECT_EQ(Name(*control.GetInterfaces()[0]), "new");
  // The working directory moves along to the folder of the new game.
  EXPECT_EQ(GetCwd(), FromUTF8(File("next")));
}

// The script hooks and draw functions of the game before are let go once the next one loads.
TEST_F(GameLoading, ALoadedGameStartsWithoutTheScriptCallablesOfTheOneBefore) {
  TFixtureGame first;
  ASSERT_TRUE(Load(Save(first)));
  // Both count the references held to them, so a count of 0 after the replacement shows that the
  // registries let go.
  scripttest::CountedPartHook hook;
  scripttest::CountedDrawFunction draw;
  ScriptActionPartHooks().Register(acShowScene, &hook);
  ScriptDrawFunctions().Add(&draw, 0);
  TFixtureGame second;
  std::filesystem::create_directory(File("next"));
  Save(second, "next/game.qed");
  // The result is stored rather than asserted at once: a failed assertion leaves the function, and
  // the registries would still point to the locals hook and draw.
  const bool replaced = control.ReplaceGame(wxFileName(L"next/game.qed"), false);
  // Read before the registries are cleared, because clearing releases the references too and would
  // hide any the load had left behind.
  const int hookReferences = hook.references, drawReferences = draw.references;
  ClearScriptRegistries();
  ASSERT_TRUE(replaced) << log.Bytes();
  EXPECT_EQ(hookReferences, 0);
  EXPECT_EQ(drawReferences, 0);
}

}  // namespace
