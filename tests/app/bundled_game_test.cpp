// The game shipped with the player: it loads in both forms the build makes, its project file is
// what the database's writer writes, its data holds together (exits, ground, files, dialog) and
// its start action runs without a window.
#include "app/game_control.h"

#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/dialog_box.h"
#include "app/engine.h"
#include "app/startup/player_services.h"
#include "app/scene_control.h"
#include "base/membuffer.h"
#include "data/game/game_actions.h"
#include "data/gamefileaccess.h"
#include "data/game/text_language.h"
#include "files/datafileaccess.h"
#include "files/gamefiles.h"
#include "scene/characters/character.h"
#include "scene/characters/waysystem.h"
#include "scene/interface.h"
#include "tests/app/game_fixture.h"
#include "tests/support/test_paths.h"

#include <iterator>
#include <set>

namespace {

const std::string kPlain = testsupport::BinaryDir() + "/demo/game/game.qed";
const std::string kPacked = testsupport::BinaryDir() + "/app/demo.qel";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<TQelObjRef> Objects(TQuenvaline& db, int32_t table) {
  TQelObjList list;
  db.FindTable(table)->GetObjects(list, true);
  return std::vector<TQelObjRef>(list.begin(), list.end());
}

std::vector<TQelObjRef> Linked(const TQelObjRef& object, int32_t field) {
  TQelObjList list;
  object.GetLinkList(field, kStoredOrder, list);
  return std::vector<TQelObjRef>(list.begin(), list.end());
}

std::string Name(const TQelObjRef& object) { return object.GetName().CStr(); }

/// The scenes the hero walks in: those with ground, not the menus and the ending.
std::vector<TQelObjRef> PlayScenes(TQuenvaline& db) {
  std::vector<TQelObjRef> scenes;
  for (const TQelObjRef& scene : Objects(db, eScenes))
    if (!scene.GetLink(fSceneCurrentWaySystem).IsNull()) scenes.push_back(scene);
  return scenes;
}

/// Every file name that a field of the object holds: paths, pictures and speech.
void CollectFiles(const TQuenvalineObject& object, std::set<TString>& files) {
  const auto add = [&](const TString& path) {
    if (!path.empty()) files.insert(path);
  };
  for (const std::unique_ptr<TDataField>& field : object.GetTypeGroup()->GetFields()) {
    const int32_t id = field->GetId();
    switch (field->GetType()) {
      case ftPath: add(object.GetPath(id).GetFullPath()); break;
      case ftSprite: add(object.GetSprite(id).GetPath().ToWide()); break;
      case ftSpriteList: {
        std::vector<TSprite> sprites;
        object.GetSpriteList(id, sprites);
        for (const TSprite& sprite : sprites) add(sprite.GetPath().ToWide());
        break;
      }
      case ftPathList: {
        std::vector<TCharString> paths;
        object.GetPathList(id, paths);
        for (const TCharString& path : paths) add(path.ToWide());
        break;
      }
      case ftRecordList: {
        std::vector<TTextRecord> records;
        object.GetRecordList(id, records);
        for (const TTextRecord& record : records) add(record.speechPath.ToWide());
        break;
      }
      default: break;
    }
  }
}

std::set<TString> NamedFiles(TQuenvaline& db) {
  std::set<TString> files;
  CollectFiles(*db.GetGameObject(), files);
  for (TTable* table : db.GetTablesInOrder())
    for (const TQelObjRef& object : Objects(db, table->GetId())) CollectFiles(*object.Get(), files);
  return files;
}

class BundledGame : public GameLoadingFixture {
protected:
  ~BundledGame() override {
    control.GetSession().actions.ClearActions();
  }

  TQuenvaline& Db() { return *control.GetGameDb(); }
  TQelObjRef Game() { return Db().GetGameObjectRef(); }

  /// The ground of the scene that holds the object.
  bool OnGround(const TQelObjRef& object) {
    TGWaySystem ground;
    ground.Load(object.GetParent().GetLink(fSceneCurrentWaySystem));
    const TPoint& at = object.GetPoint(fObjectPosition);
    return ground.ContainsPoint(at.x, at.y);
  }
};

TEST_F(BundledGame, LoadsInBothFormsAndDocksItsBarAtTheBottom) {
  for (const std::string& file : {kPlain, kPacked}) {
    TEngine engine;
    TGameControl game{engine};
    TString path = FromUTF8(file), password, language;
    ASSERT_TRUE(game.PreloadGame(path, password, false)) << file << log.Bytes();
    ASSERT_TRUE(game.LoadGame(path, password, language, false)) << file << log.Bytes();
    ASSERT_NE(game.GetCurrentCharacter(), nullptr);
    EXPECT_EQ(std::string(game.GetCurrentCharacter()->GetName().CStr()), "Hero");
    EXPECT_EQ(game.GetCurrentCharacter()->GetPosition(), TPoint(640, 600));
    // The command bar and the two savegame buttons.
    ASSERT_EQ(game.GetVisibleInterfaces().size(), 2u) << file;
    TGInterface& commands = *game.GetVisibleInterfaces()[0];
    TGInterface& savegame = *game.GetVisibleInterfaces()[1];
    EXPECT_STREQ(savegame.GetName().CStr(), "Savegame");
    EXPECT_EQ(commands.GetHeight(), 100) << file;  // its picture's
    // The game starts at its menu, where the interfaces stay where they are: in the hall.
    game.GetSceneControl()->SetCurrentSceneData(PlayScenes(*game.GetGameDb())[0]);
    game.UpdateInterfaces(false, nullptr);
    EXPECT_EQ(commands.GetPoint(fInterfacePosition), TPoint(0, 620)) << file;  // 720 - 100
    EXPECT_EQ(savegame.GetPoint(fInterfacePosition), TPoint(1060, 16)) << file;
    EXPECT_EQ(game.GetCursorControl().GetEntries().size(), 4u) << file;  // one for each command
  }
}

// Kept as the editor would keep it: reading and writing it again changes no byte.
TEST_F(BundledGame, TheProjectFileIsWhatTheWriterWrites) {
  const std::string source = testsupport::SourceDir() + "/demo/game.qed";
  TQuenvalineGame db;
  const wxFileName in(FromUTF8(source));
  ASSERT_TRUE(db.Load(in, L"", kLoadProject, kPreload, nullptr, nullptr, nullptr));
  ASSERT_TRUE(db.LoadAndUpgrade(in, L"", kContinueLoad, true, nullptr, nullptr)) << log.Bytes();
  ASSERT_TRUE(db.Save(wxFileName(FromUTF8(File("again.qed"))), nullptr));
  EXPECT_TRUE(ReadBytes(source) == ReadBytes(File("again.qed")));
}

TEST_F(BundledGame, EveryFileTheDataNamesIsInTheGame) {
  for (const std::string& file : {kPlain, kPacked}) {
    ASSERT_TRUE(Load(FromUTF8(file))) << file << log.Bytes();
    const std::set<TString> files = NamedFiles(Db());
    EXPECT_GE(files.size(), 30u) << file;  // pictures, font, sounds, speech
    for (const TString& path : files) {
      TMemoryFile data;
      EXPECT_TRUE(OpenFileData(data, path) && data.GetSize() > 0) << file << ": " << ToUTF8(path);
      if (file == kPacked) {
        EXPECT_TRUE(IsPathInContainer(path)) << ToUTF8(path);
      }
    }
  }
}

// Each scene has an exit that the walk command takes to the other scene, the hero arriving on
// its ground; every object with reactions and every start can be walked to.
TEST_F(BundledGame, TheScenesAreJoinedByExitsOnWalkableGround) {
  ASSERT_TRUE(Load(FromUTF8(kPlain))) << log.Bytes();
  const TQelObjRef hero = Game().GetLink(fGameFirstCharacter);
  const std::vector<TQelObjRef> scenes = PlayScenes(Db());
  ASSERT_EQ(scenes.size(), 2u);
  for (const TQelObjRef& scene : scenes) {
    std::set<std::string> reached;
    for (const TQelObjRef& object : Linked(scene, fSceneObjects)) {
      if (!Linked(object, fObjectActions).empty()) {
        EXPECT_TRUE(OnGround(object)) << Name(object);
      }
      for (const TQelObjRef& action : Linked(object, fObjectActions)) {
        if (action.GetLink(fActionCommand).GetName() != TCharString("Walk")) continue;
        EXPECT_EQ(action.GetInt(fActionExecutionType), eExecutionTypeActionCommand);
        for (const TQelObjRef& part : Linked(action, fActionActionParts)) {
          if (part.GetInt(fActionPartCommand) != 10) continue;
          const TQelObjRef arrival = part.GetLink(fActionPartLink);
          EXPECT_TRUE(part.GetLink(fActionPartAltLink) == hero);
          EXPECT_TRUE(OnGround(arrival)) << Name(arrival);
          reached.insert(Name(arrival.GetParent()));
        }
      }
    }
    const TQelObjRef other = scene == scenes[0] ? scenes[1] : scenes[0];
    EXPECT_EQ(reached, std::set<std::string>{Name(other)}) << Name(scene);
  }
  for (const TQelObjRef& character : Objects(Db(), eCharacters))
    EXPECT_TRUE(OnGround(character.GetLink(fCharacterStartObject))) << Name(character);
}

// Reactions answer a command of the bar, walking there first, with an item where they name one.
TEST_F(BundledGame, EveryReactionAnswersACommandOfTheBar) {
  ASSERT_TRUE(Load(FromUTF8(kPlain))) << log.Bytes();
  const TQelObjRef bar = Objects(Db(), eInterfaces)[0];
  std::set<std::string> commands, answered;
  for (const TQelObjRef& button : Linked(bar, fInterfaceButtons))
    if (button.GetInt(fButtonType) == 3) commands.insert(Name(button));
  EXPECT_EQ(commands, (std::set<std::string>{"Walk", "Look", "Use", "Talk"}));
  int reactions = 0;
  for (const TQelObjRef& action : Objects(Db(), eActions)) {
    const TQelObjRef command = action.GetLink(fActionCommand);
    if (command.IsNull()) continue;
    ++reactions;
    answered.insert(Name(command));
    EXPECT_TRUE(command.GetParent() == bar) << Name(action);
    EXPECT_EQ(action.GetInt(fActionExecutionType), eExecutionTypeActionCommand) << Name(action);
    EXPECT_FALSE(Linked(action, fActionActionParts).empty()) << Name(action);
    // The command reaches what the reaction belongs to: 0 all, 1 characters, 2 objects.
    const int32_t use = command.GetInt(fButtonUse);
    EXPECT_TRUE(use == 0 || use == (action.GetParent().GetKey().tableId == eCharacters ? 1 : 2)) << Name(action);
    const TQelObjRef item = action.GetLink(fActionFixture);
    if (!item.IsNull()) {
      EXPECT_TRUE(item.GetBool(fObjectIsItem) && item.GetParent() == Game()) << Name(action);
      EXPECT_EQ(command.GetInt(fButtonCommandType), 1) << Name(action);  // "use ... with ..."
    }
  }
  EXPECT_GE(reactions, 10);
  EXPECT_EQ(answered, commands);
}

// The picks of a choice box over the dialog without conditions: a choice leaves the box when
// it is removed, then the dialog goes on by its return. The number of picks, -1 for endless.
int PicksToTheEnd(const TQelObjRef& dialog, bool lastShown) {
  std::vector<TQelObjRef> parts = Linked(dialog, fDialogDialogParts);
  std::vector<bool> available(parts.size(), true);
  for (int picks = 1; picks <= 20; ++picks) {
    int chosen = -1;
    for (size_t i = 0; i < parts.size(); ++i)
      if (available[i] && (chosen < 0 || lastShown)) chosen = static_cast<int>(i);
    if (chosen < 0) return -1;  // an empty box can't be left
    const TQelObjRef& part = parts[chosen];
    if (part.GetBool(fDialogPartRemove)) available[chosen] = false;
    const bool usable = std::find(available.begin(), available.end(), true) != available.end();
    if (part.GetInt(fDialogPartReturn) != 0 || !usable) return picks;  // no upper dialog
  }
  return -1;
}

TEST_F(BundledGame, TheDialogsChoicesReachItsEnd) {
  ASSERT_TRUE(Load(FromUTF8(kPlain))) << log.Bytes();
  const std::vector<TQelObjRef> dialogs = Objects(Db(), eDialogs);
  ASSERT_EQ(dialogs.size(), 1u);
  const TQelObjRef& dialog = dialogs[0];
  const std::vector<TQelObjRef> parts = Linked(dialog, fDialogDialogParts);
  ASSERT_GE(parts.size(), 2u);
  for (const TQelObjRef& part : parts) {
    EXPECT_TRUE(part.GetLink(fDialogPartCondition).IsNull() && part.GetLink(fDialogPartValue).IsNull());
    EXPECT_FALSE(GetTextForCurrentLanguage(part.GetLink(fDialogPartText)).empty()) << Name(part);
    EXPECT_FALSE(GetTextForCurrentLanguage(part.GetLink(fDialogPartAnswerText)).empty()) << Name(part);
  }
  EXPECT_EQ(PicksToTheEnd(dialog, false), static_cast<int>(parts.size()));  // every choice once
  EXPECT_EQ(PicksToTheEnd(dialog, true), 1);                                // straight out
  // The gardener's talk reaction opens it.
  const TQelObjRef owner = dialog.GetParent();
  bool opened = false;
  for (const TQelObjRef& action : Linked(owner, fCharacterActions))
    for (const TQelObjRef& part : Linked(action, fActionActionParts))
      opened |= part.GetInt(fActionPartCommand) == 13 && part.GetLink(fActionPartLink) == dialog &&
                action.GetLink(fActionCommand).GetName() == TCharString("Talk");
  EXPECT_TRUE(opened);
}

// Talking to the gardener opens his dialog; picking the key choice makes the dialog action:
// the question, the answer, the gift and the way back into the dialog.
TEST_F(BundledGame, TalkingToTheGardenerOpensTheDialogWhoseKeyChoiceGivesTheKey) {
  ASSERT_TRUE(Load(FromUTF8(kPlain))) << log.Bytes();
  control.StartFirstScene();
  const TQelObjRef dialog = Objects(Db(), eDialogs)[0];
  for (const TQelObjRef& action : Linked(dialog.GetParent(), fCharacterActions))
    if (action.GetLink(fActionCommand).GetName() == TCharString("Talk")) control.GetSession().actions.AddAction(action);
  control.GetSession().actions.RunActions(0, false);
  EXPECT_TRUE(control.GetCurrentDialog() == dialog);
  TDialogChoiceBox& box = control.GetDialogBox();
  ASSERT_EQ(box.GetShownChoices().Count(), 3);
  const std::vector<int>& owners = box.GetLineOwners();
  const size_t line = std::find(owners.begin(), owners.end(), 1) - owners.begin();
  ASSERT_LT(line, owners.size());
  const TRect& rect = box.GetLineRects()[line];
  box.UpdateHover(TPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  box.OnClick();
  EXPECT_TRUE(control.GetCurrentDialog().IsNull());
  std::vector<int32_t> commands;
  for (const TQelObjRef& part : Linked(Game().GetLink(fGameDialogAction), fActionActionParts))
    commands.push_back(part.GetInt(fActionPartCommand));
  EXPECT_EQ(commands, (std::vector<int32_t>{23, 23, 150, 13}));
  EXPECT_FALSE(Linked(dialog, fDialogDialogParts)[1].GetBool(fDialogPartAvailable));  // asked once
}

// With the player's services: the letter goes into the hero's pocket and shows in the bar, the
// hero facing the player. His first line is the opening's, which the game's script starts in the
// first game scene shown (PlayerIsHeard and PlayerPlaysTheGameThrough hear it).
TEST_F(BundledGame, TheStartActionGivesTheLetter) {
  control.GetGame().SetGameFiles(&FileLayerGameAccess());  // as the start-up does
  TPlayerServices services(control);
  ASSERT_TRUE(Load(FromUTF8(kPacked))) << log.Bytes();
  control.StartFirstScene();
  control.GetSceneControl()->FinishTransition();
  control.RunStartAction();
  const TQelObjRef hero = Game().GetLink(fGameFirstCharacter), start = Game().GetLink(fGameStartAction);
  const std::vector<TQelObjRef> items = Linked(hero, fCharacterItems);
  ASSERT_EQ(items.size(), 1u) << log.Bytes();
  EXPECT_EQ(Name(items[0]), "Letter");
  ASSERT_EQ(control.GetVisibleInterfaces().size(), 2u);
  EXPECT_EQ(control.GetVisibleInterfaces()[0]->GetItems().size(), 1u);
  EXPECT_EQ(control.GetCurrentCharacter()->GetStandingDirection(), 270);
  control.GetSession().actions.RunActions(20, false);
  control.GetSession().actions.DeleteActions();
  EXPECT_FALSE(control.IsCharacterTalking(hero));
  EXPECT_FALSE(control.GetSession().actions.IsActionRunning(start));
  EXPECT_EQ(log.Bytes().find("is used before it is installed"), std::string::npos) << log.Bytes();
  control.GetSession().actions.ClearActions();
  services.WithdrawControl();
}

}  // namespace
