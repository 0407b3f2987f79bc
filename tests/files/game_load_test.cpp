// Loading real project files and savegames into the game database through the file layer, with
// the version gate, the first-character check, the standard busses and the current layout after.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/path.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

// Both strings go in unescaped: game becomes the content of the Game element and tables follow it
// as siblings, so callers must pass finished XML.
std::string Project(int32_t version, const std::string& game, const std::string& tables) {
  return "<?xml version=\"1.0\"?>\n<QuenvalineAdventure version=\"" + std::to_string(version) +
         "\" projectType=\"0\" revision=\"1\"><Game>" + game + "</Game>" + tables + "</QuenvalineAdventure>";
}

const char* kHero = "<Characters tableId=\"0\"><Character id=\"1\" name=\"hero\"/></Characters>";
const char* kScene = "<Scenes tableId=\"4\"><Scene id=\"1\" name=\"hall\"/></Scenes>";
// Belongs in the game argument of Project. It points at id 1 in table 0, which is the hero of
// kHero, so a project using it must also include kHero.
const char* kFirstCharacter = "<GameFirstCharacter parentLink=\"F\" id=\"1\" tableId=\"0\" LinkAny=\"F\"/>";

class GameLoad : public testing::Test {
protected:
  GameLoad() : cwd_(GetCwd()) { InstallProjectFileService(); }
  // The service is global and must not stay installed for other tests. This body runs before the
  // members are destroyed, so the old working directory is restored before dir_ goes away.
  ~GameLoad() override {
    gProjectFileService.Install(nullptr);
    SetWorkingDirectory(cwd_);
  }
  wxFileName Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(dir_.File(name), std::ios::binary) << text;
    return FromUTF8(dir_.File(name));
  }
  // As the player loads a game: the preload pass, then the rest.
  bool LoadGame(const std::string& text) {
    const wxFileName path = Write("game.qed", text);
    // The second pass continues from the first on the same path, and && skips it when the preload
    // fails.
    return game.Load(path, L"", kLoadProject, kPreload, nullptr, nullptr, nullptr) &&
           game.LoadAndUpgrade(path, L"", kContinueLoad, true, nullptr, nullptr);
  }

  TQuenvalineGame game;
  testsupport::TLogCapture log;

private:
  TString cwd_;
  testsupport::TempDir dir_;
};

TEST_F(GameLoad, AVersion98GameIsRefusedAndEndsOnTheCurrentLayout) {
  // ConditionCondition1 is a link that later versions dropped.
  const std::string conditions =
      "<Conditions tableId=\"10\"><Condition id=\"1\" name=\"a\">"
      "<ConditionCondition1 parentLink=\"F\" id=\"2\" tableId=\"10\" LinkAny=\"F\"/></Condition>"
      "<Condition id=\"2\" name=\"b\"/></Conditions>";
  EXPECT_FALSE(LoadGame(Project(98, "", conditions)));
  EXPECT_NE(log.Bytes().find("only games in Version >= 99 are supported... (please convert your game from 2.x to "
                             "3.0 with the converter tool)"),
            std::string::npos);
  // Refusal does not empty the database: both conditions are in the table although the load
  // returned false.
  EXPECT_EQ(game.GetTableObjectCount(eConditions), 2);
  EXPECT_EQ(game.GetPreparedVersion(), 200);
  EXPECT_EQ(game.FindTable(eConditions)->GetTypeGroup()->FindField(fConditionCondition1), nullptr);
  // Condition 1 linked to condition 2. With the field gone, a back link left on condition 2 would
  // refer to a link that no longer exists.
  std::vector<TBackLink> links;
  game.GetBackLinks(TObjectKey(2, eConditions), links);
  EXPECT_TRUE(links.empty());
}

TEST_F(GameLoad, AGameWithScenesAndNoFirstCharacterFails) {
  EXPECT_FALSE(LoadGame(Project(200, "", std::string(kHero) + kScene)));
  EXPECT_NE(log.Bytes().find("The game must have one character activated as first character in the game settings"),
            std::string::npos);
  // No standard busses are added when the check fails; the next test shows a successful load
  // adding three.
  EXPECT_EQ(game.GetTableObjectCount(eAudioBusses), 0);
}

TEST_F(GameLoad, TheStandardBussesAppearInAGameThatHadNone) {
  ASSERT_TRUE(LoadGame(Project(150, kFirstCharacter, std::string(kHero) + kScene)));
  TQelObjList busses;
  game.GetGameObject()->GetLinkList(fGameAudioMixLinks, kStoredOrder, busses);
  std::vector<std::string> names;
  for (TQuenvalineObject* bus : busses) {
    names.push_back(bus->GetName().CStr());
    EXPECT_EQ(bus->GetInt(fAudioBusType), 1);  // a mixer
  }
  EXPECT_EQ(names, (std::vector<std::string>{"eMusicVolume", "eSoundVolume", "eSpeechVolume"}));
  // The project listed no busses, so the load created these three, yet that must not count as an
  // edit.
  EXPECT_FALSE(game.IsModified());
}

TEST_F(GameLoad, AnOlderSavegameLeavesTheCurrentLayout) {
  ASSERT_TRUE(LoadGame(Project(200, kFirstCharacter, std::string(kHero) + kScene)));
  // GameRightMouseClick is in version-150 savegames and gone by 200.
  const wxFileName save = Write(
      "savegame01.qed",
      "<?xml version=\"1.0\"?>\n<SaveGame version=\"150\"><Game GameRightMouseClick=\"2\"/>"
      "<ActiveTexts tableId=\"24\"><ActiveText id=\"1\" name=\"t\" TextAlignment=\"3\"/></ActiveTexts></SaveGame>");
  // Loads over the project already in memory: t comes only from the savegame, while the one scene
  // survives although the savegame does not list it.
  ASSERT_TRUE(game.Load(save, L""));
  EXPECT_EQ(game.GetPreparedVersion(), 200);
  EXPECT_EQ(game.GetGameTypeGroup()->FindField(fGameRightMouseClick), nullptr);
  TQelObjRef text;
  ASSERT_TRUE(game.GetObjectByName(L"t", eActiveTexts, text));
  EXPECT_EQ(text.GetInt(fTextAlignment), 0);  // reset for savegames before 155
  EXPECT_EQ(game.GetTableObjectCount(eScenes), 1);
}

// A file that breaks after its version was read leaves the database on the current layout too.
TEST_F(GameLoad, AFileThatBreaksAfterItsVersionEndsOnTheCurrentLayout) {
  const char* broken = "<Scenes tableId=\"5\"/>";  // the wrong id for the scenes
  EXPECT_FALSE(LoadGame(Project(150, "", broken)));
  EXPECT_EQ(game.GetPreparedVersion(), 200);
  // The same database must still accept a complete project after the failure, which also gives the
  // savegame below a loaded game to work on.
  ASSERT_TRUE(LoadGame(Project(200, kFirstCharacter, std::string(kHero) + kScene)));
  EXPECT_FALSE(game.Load(Write("savegame02.qed", "<?xml version=\"1.0\"?>\n<SaveGame version=\"150\">" +
                                                    std::string(broken) + "</SaveGame>"),
                         L""));
  EXPECT_EQ(game.GetPreparedVersion(), 200);
  // Savegames of version 150 have this field, so its absence shows that the layout itself changed
  // back, not just the version number.
  EXPECT_EQ(game.GetGameTypeGroup()->FindField(fGameRightMouseClick), nullptr);
}

}  // namespace
