// Copying objects of the game to the system clipboard as project-file text and pasting them back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "data/game/clipboard_database.h"
#include "data/fieldvalue.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

bool IsLink(int32_t type) { return type == ftLink || type == ftLinkList; }

// A scene with a door and a lamp; the door's fields are all set, its action's fixture is the
// lamp, which stays outside what is copied.
class ClipboardCopyPaste : public testing::Test {
protected:
  ClipboardCopyPaste() {
    InstallProjectFileService();
    db.NewGame();
    scene = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false).Get();
    door = db.CreateObject(eObjects, TQelObjRef(scene), fSceneObjects, false).Get();
    lamp = db.CreateObject(eObjects, TQelObjRef(scene), fSceneObjects, false).Get();
    action = db.CreateObject(eActions, TQelObjRef(door), fObjectActions, false).Get();
    action->SetLink(fActionFixture, lamp->GetKey(), false);
    TQelObjList targets;
    targets.PushBack(lamp);
    targets.PushBack(scene);
    gamedb::FillObject(*door, 3, targets, false);
    door->SetName(gamedb::kAwkwardText);
  }
  ~ClipboardCopyPaste() override {
    gProjectFileService.Install(nullptr);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void StartVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    video = true;
  }
  int32_t Count() {
    int32_t count = 0;
    for (TTable* table : db.GetTablesInOrder()) count += table->GetCount();
    return count;
  }

  TQuenvalineGame db;
  TQuenvalineObject *scene, *door, *lamp, *action;
  bool video = false;
};

TEST_F(ClipboardCopyPaste, PastedCopiesCarryEveryValueThroughTheText) {
  StartVideo();
  TQelObjList copied;
  copied.PushBack(door);
  ASSERT_TRUE(TQuenvalineGame::CopyObjectsToClipboard(copied));

  // Other programs get well-formed XML.
  char* raw = SDL_GetClipboardText();
  const std::string text = raw;
  SDL_free(raw);
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("clip.xml"), text);
  EXPECT_EQ(testsupport::RunCommand("xmllint --noout " + testsupport::ShellQuote(dir.File("clip.xml")) + " 2>&1")
                .output,
            "");

  const int32_t before = Count();
  TQelObjList pasted;
  ASSERT_TRUE(TQuenvalineGame::PasteObjectsFromClipboard(db, TQelObjRef(scene), fSceneObjects, pasted));
  ASSERT_EQ(pasted.Count(), 1);
  EXPECT_EQ(Count(), before + 3);  // the door, its name and its action
  TQuenvalineObject* copy = pasted.Get(0);
  EXPECT_NE(copy->GetKey(), door->GetKey());
  EXPECT_EQ(copy->GetParent(), scene);
  EXPECT_EQ(copy->GetName(), door->GetName());
  // Every field a project file holds; the run-time ones start afresh as after any load.
  door->GetTypeGroup()->SelectFields(false, false, true);
  for (const TDataField* field : door->GetTypeGroup()->GetSelectedFields()) {
    if (IsLink(field->GetType()) && gamedb::HoldsParentLink(*door, *field)) continue;
    EXPECT_EQ(CompareFieldValues(field->GetType(), door->GetFieldPtr(*field),
                                 copy->GetFieldPtr(*copy->GetTypeGroup()->FindField(field->GetId()))),
              0)
        << "field " << field->GetId();
  }
  // What the door owns comes as new objects of its own; links out of it stay as they were.
  const TQuenvalineObject* name = copy->GetLink(fObjectName);
  ASSERT_NE(name, nullptr);
  EXPECT_NE(name->GetKey(), door->GetLink(fObjectName)->GetKey());
  EXPECT_EQ(name->GetParent(), copy);
  TQelObjList actions;
  copy->GetLinkList(fObjectActions, kByObjectOrder, actions);
  ASSERT_EQ(actions.Count(), 1);
  EXPECT_NE(actions.Get(0)->GetKey(), action->GetKey());
  EXPECT_EQ(actions.Get(0)->GetLink(fActionFixture), lamp);

  // The same clipboard under a field for scenes is refused and changes nothing.
  TQelObjList refused;
  EXPECT_FALSE(TQuenvalineGame::PasteObjectsFromClipboard(db, db.GetGameObjectRef(), fGameSceneLinks, refused));
  EXPECT_EQ(refused.Count(), 0);
  EXPECT_EQ(Count(), before + 3);
}

TEST_F(ClipboardCopyPaste, NoTextOrBrokenTextPastesNothing) {
  StartVideo();
  testsupport::TLogCapture log;
  const int32_t before = Count();
  for (const char* text : {"", "<QuenvalineAdventure version=\"200\">", "not xml at all"}) {
    SDL_SetClipboardText(text);
    TQelObjList pasted;
    EXPECT_FALSE(TQuenvalineGame::PasteObjectsFromClipboard(db, TQelObjRef(scene), fSceneObjects, pasted)) << text;
    EXPECT_EQ(Count(), before) << text;
  }
  EXPECT_NE(log.Bytes().find("Failed to read buffer from clipboard. Error: "), std::string::npos) << log.Bytes();
}

TEST_F(ClipboardCopyPaste, CopyWithoutAClipboardReportsFailure) {
  TQelObjList copied;
  copied.PushBack(door);
  EXPECT_FALSE(TQuenvalineGame::CopyObjectsToClipboard(copied));  // SDL's video is not running
}

}  // namespace
