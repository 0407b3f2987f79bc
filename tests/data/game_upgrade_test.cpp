// Loading a game or a savegame with the upgrade of older data: the version gate, the first-character
// check by pass, progress messages, the return to the current layout and the savegame rows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/path.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/data/recording_queue.h"
#include "tests/data/lineproject.h"
#include "tests/data/testdb.h"
#include "tests/support/support.h"

namespace datatest {
namespace {

// The line form of a project file, written the way the tests' reader takes it.
std::string Link(int32_t fieldId, int32_t id, int32_t tableId) {
  // The target is given by its id (attribute 13) and its table (attribute 19). "C 0" says that no
  // children follow, and such an element gets no closing "E".
  return "B " + std::to_string(fieldId) + "\nA 13 " + std::to_string(id) + "\nA 19 " + std::to_string(tableId) +
         "\nA 21 F\nA 36 F\nC 0\n";
}
std::string Object(int32_t id, const std::string& name, const std::string& body = "", const std::string& attrs = "") {
  // The id is written twice, as attributes 13 and 14. attrs must consist of whole lines ending in
  // a newline, because it is placed straight before the "C" line. Only a non-empty body opens a
  // child block and closes it with "E".
  return "B 1\nA 12 " + name + "\nA 13 " + std::to_string(id) + "\nA 14 " + std::to_string(id) + "\nA 55 0\n" +
         attrs + (body.empty() ? "C 0\n" : "C 1\n" + body + "E\n");
}
std::string Table(int32_t xmlId, int32_t nextId, const std::string& objects) {
  // nextId is the next free id, so callers pass one more than the highest id used: 3 for objects 1
  // and 2.
  return "B " + std::to_string(xmlId) + "\nA 18 " + std::to_string(nextId) + "\nC 1\n" + objects + "E\n";
}
std::string Root(int32_t rootId, int32_t version, const std::string& game, const std::string& tables) {
  // The game element, 116, is written even when it is empty and comes before the tables. The last
  // "E" closes the root, so tables must hold complete elements.
  return "B " + std::to_string(rootId) + "\nA 17 " + std::to_string(version) + "\nA 53 0\nA 54 0\nC 1\nB 116\n" +
         (game.empty() ? "C 0\n" : "C 1\n" + game + "E\n") + tables + "E\n";
}

// Kept at namespace scope because the queue's callback captures nothing. It outlives each test, so
// the constructor clears it.
std::vector<TString> gProgress;

class GameLoadTest : public ::testing::Test {
protected:
  // The cast is unchecked: it relies on the loads in these tests queueing nothing but progress
  // events.
  TRecordingQueue queue_{[](const Event& event) {
    gProgress.push_back(static_cast<const LoadSaveProgressEvent&>(event).text);
  }};
  // Loads here may change the working directory, so the old one is remembered and put back in the
  // destructor, whose body runs before the temporary directory is removed.
  GameLoadTest() : cwd_(GetCwd()) {
    gProjectFileService.Install(&service_);
    gProgress.clear();
  }
  ~GameLoadTest() override {
    gProjectFileService.Install(nullptr);
    SetWorkingDirectory(cwd_);
  }
  wxFileName Path(const std::string& name) { return FromUTF8(dir_.File(name)); }
  wxFileName Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it. Binary mode keeps the line ends as written.
    std::ofstream(dir_.File(name), std::ios::binary) << text;
    return Path(name);
  }
  // Preload then the rest, as the game's start does, or everything in one go.
  bool LoadGame(const wxFileName& path, TLoadPart pass, EventHandler* handler = nullptr) {
    // kContinueLoad only adds to what a preload has read, so the preload has to run first, through
    // the base class's Load. With kLoadWhole the single call below reads everything.
    if (pass == kContinueLoad) {
      int32_t version = 0;
      if (!game.TQuenvaline::Load(path, L"", kLoadProject, kPreload, &version, nullptr, nullptr)) return false;
    }
    return game.LoadAndUpgrade(path, L"", pass, true, nullptr, handler);
  }
  // The standard audio buses are not in the test files; the upgrade adds them. Finding one shows
  // that the upgrade got that far.
  bool HasBus(const char* name) {
    TQelObjRef bus;
    return game.GetObjectByName(FromUTF8(name), eAudioBusses, bus);
  }

  TQuenvalineGame game;
  TLogRecorder log;

private:
  TString cwd_;
  TLineService service_;
  testsupport::TempDir dir_;
};

// Two conditions, the first linking the second through a field that version 200 no longer has.
std::string Conditions() {
  return Table(fConditions, 3, Object(1, "c1", Link(fConditionCondition1, 2, eConditions)) + Object(2, "c2"));
}

TEST_F(GameLoadTest, VersionGateAndTheReturnToTheCurrentLayout) {
  const struct {
    int32_t version;
    // 98 and 99 sit on either side of the gate. 201 is newer than the current layout and is still
    // accepted.
    bool loads;
  } cases[] = {{98, false}, {99, true}, {150, true}, {200, true}, {201, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The recorded lines are shared by all cases, so a message left over from the previous case
    // would satisfy or spoil the check below.
    TLogRecorder::lines().clear();
    const wxFileName path = Write("g.qed", Root(100, c.version, "", Conditions()));
    EXPECT_EQ(LoadGame(path, kLoadWhole), c.loads);
    EXPECT_EQ(log.Has("only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 "
                      "with the converter tool)"),
              !c.loads);
    // The data read stays, on the layout the code addresses, its dropped values gone with
    // their back links (an upgraded condition keeps its operand in its operand list).
    EXPECT_EQ(game.GetTableObjectCount(eConditions), 2);
    // Expected for the refused version 98 too: a failed load must also bring the layout back to
    // 200.
    EXPECT_EQ(game.GetPreparedVersion(), 200);
    EXPECT_EQ(game.FindTable(eConditions)->GetTypeGroup()->FindField(fConditionCondition1), nullptr);
    std::vector<TBackLink> links;
    game.GetBackLinks(TObjectKey(2, eConditions), links);
    for (const TBackLink& link : links) EXPECT_NE(link.fieldId, fConditionCondition1);
    // Upgrading changes the data, but a freshly loaded game must not count as edited.
    EXPECT_FALSE(game.IsModified());
    // Data that fails the gate is not changed.
    EXPECT_EQ(HasBus("eMusicVolume"), c.loads);
  }
}

TEST_F(GameLoadTest, AGameWithScenesNeedsAFirstCharacterUnlessReadInOnePass) {
  const std::string scene = Table(fScenes, 2, Object(1, "s"));
  const std::string character = Table(fCharacters, 2, Object(1, "hero"));
  const struct {
    int32_t version;
    bool scenes;
    bool firstCharacter;
    TLoadPart pass;
    // The check needs three things at once: scenes, no first character, and a load in two parts.
    // The third and fourth rows each remove one of the first two conditions, and the last row
    // reads the file in one pass.
    bool loads;
  } cases[] = {
      {200, true, false, kContinueLoad, false}, {150, true, false, kContinueLoad, false},
      {200, false, false, kContinueLoad, true}, {200, true, true, kContinueLoad, true},
      {200, true, false, kLoadWhole, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " scenes " << c.scenes << " first " << c.firstCharacter
                                    << " pass " << c.pass);
    TLogRecorder::lines().clear();
    // The link is the whole body of the game element. The character table is written in every
    // case, so having a character is not enough: the game has to point to it.
    const std::string first = c.firstCharacter ? Link(fGameFirstCharacter, 1, eCharacters) : "";
    const wxFileName path = Write("g.qed", Root(100, c.version, first, character + (c.scenes ? scene : "")));
    EXPECT_EQ(LoadGame(path, c.pass), c.loads);
    EXPECT_EQ(log.Has("The game must have one character activated as first character in the game settings"),
              !c.loads);
    // A failed check ends the upgrade: no standard bus is made.
    EXPECT_EQ(HasBus("eSpeechVolume"), c.loads);
    EXPECT_EQ(game.GetPreparedVersion(), 200);
  }
}

TEST_F(GameLoadTest, ProgressGoesOnlyToAGivenHandler) {
  const wxFileName path = Write("g.qed", Root(100, 150, "", Conditions()));
  // Only a non-null pointer is needed here. It does not point to a handler and must never be
  // called through; the events reach gProgress by way of the recording queue.
  EventHandler* handler = reinterpret_cast<EventHandler*>(&gProgress);
  ASSERT_TRUE(LoadGame(path, kLoadWhole, handler));
  EXPECT_EQ(gProgress, (std::vector<TString>{L"ProgressLoad", L"ProgressUpdateVersion", L"ProgressLoadFinalizing"}));
  gProgress.clear();
  ASSERT_TRUE(LoadGame(path, kLoadWhole, nullptr));
  EXPECT_TRUE(gProgress.empty());
  // With change directory set, a missing file is refused before anything is read or queued.
  EXPECT_FALSE(game.LoadAndUpgrade(Path("none.qed"), L"", kLoadWhole, true, nullptr, handler));
  EXPECT_TRUE(gProgress.empty());
  // The two conditions of the previous load are still there, so the refused call did not empty the
  // game.
  EXPECT_EQ(game.GetTableObjectCount(eConditions), 2);
}

TEST_F(GameLoadTest, AnOlderSavegameLeavesTheLiveGameOnTheCurrentLayout) {
  const wxFileName project = Write("g.qed", Root(100, 200, "", Conditions()));
  ASSERT_TRUE(LoadGame(project, kLoadWhole));
  // A savegame has root id 33 where a project has 100. It is loaded over the live game, so its
  // version 150 must not stay behind as the layout of the project's own tables.
  const wxFileName save = Write("s.dat", Root(33, 150, "", Table(fActiveTexts, 2, Object(1, "t", "", "A 744 3\n"))));
  ASSERT_TRUE(game.Load(save, L""));
  EXPECT_EQ(game.GetPreparedVersion(), 200);
  EXPECT_EQ(game.FindTable(eConditions)->GetTypeGroup()->FindField(fConditionCondition1), nullptr);
  // The savegame file has no conditions table, so these two are the project's own and must survive
  // the load.
  EXPECT_EQ(game.GetTableObjectCount(eConditions), 2);
  TQelObjRef active;
  ASSERT_TRUE(game.GetObjectByName(L"t", eActiveTexts, active));
  EXPECT_EQ(active.GetInt(fTextAlignment), 0);  // upgraded as a version-150 savegame
  // A savegame that does not read leaves the layout as it was too.
  EXPECT_FALSE(game.Load(Write("bad.dat", "nonsense"), L""));
  EXPECT_EQ(game.GetPreparedVersion(), 200);
}

TEST(SavegameUpgrade, RowsRunByTheSavegamesVersion) {
  const struct {
    int32_t version;
    // Each flag says whether that upgrade step should act for the version. The step for animations
    // started by the user acts at 130 but not at 150, the other three only at 40.
    bool scrollRow, textOutputRow, ownerRow, startedRow;
  } cases[] = {
      {150, false, false, false, false},
      {130, false, false, false, true},
      {40, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    TQuenvalineGame game;
    // The layout is switched to the old version before any object is made, so the objects have the
    // fields that the upgrade reads.
    game.SetDataVersion(c.version);
    game.AllocateAllHeapFields();
    TQuenvalineObject& g = *game.GetGameObject();
    TQuenvalineObject* character = game.CreateObject(eCharacters, TQelObjRef(), -1, false).Get();
    TQuenvalineObject* text = game.CreateObject(eActiveTexts, TQelObjRef(), -1, false).Get();
    TQuenvalineObject* running = game.CreateObject(eActiveAnimations, TQelObjRef(), -1, false).Get();
    // Each start value differs from what its step would write, so an unchanged value shows that
    // the step did not run.
    g.SetBool(fGameScrollCenterCharacter, false, 2);
    g.SetInt(fGameTextOutput, 2, 2);
    text->SetInt(fTextAlignment, 3, 2);
    // Only the version 40 case gets a speaker. There the upgrade must carry it over to the owner;
    // in the other cases the owner stays null.
    if (c.version <= 124) text->SetLink(fTextSpeaker, character->GetKey(), false);
    running->SetBool(fAnimationStartedByUser, false, 2);

    EXPECT_TRUE(game.UpgradeSavegameData(c.version));
    EXPECT_EQ(g.GetBool(fGameScrollCenterCharacter), c.scrollRow);
    EXPECT_EQ(g.GetInt(fGameTextOutput), c.textOutputRow ? 0 : 2);
    EXPECT_EQ(text->GetLink(fTextOwner), c.ownerRow ? character : nullptr);
    EXPECT_EQ(running->GetBool(fAnimationStartedByUser), c.startedRow);
    // Not tied to a flag: the alignment goes from 3 to 0 for all three versions.
    EXPECT_EQ(text->GetInt(fTextAlignment), 0);
  }
}

}  // namespace
}  // namespace datatest
