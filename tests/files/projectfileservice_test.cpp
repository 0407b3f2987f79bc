// Loading and saving the game database through the installed project-file service: both
// forms, savegames in a writer's buffer, clipboard text, failures and progress.
#include "files/projectfileservice.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/membuffer.h"
#include "data/projectio.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using TEvents = std::vector<std::tuple<std::string, int32_t, int32_t>>;
TEvents gEvents;

EventHandler* Handler() {
  static int target;
  return reinterpret_cast<EventHandler*>(&target);
}

class ProjectFileService : public testing::Test {
protected:
  ProjectFileService() {
    InstallProjectFileService();
    SetQueueEventHook([](EventHandler*, const Event& event) {
      const auto& progress = static_cast<const LoadSaveProgressEvent&>(event);
      gEvents.emplace_back(ToUTF8(progress.text), progress.tableId, progress.stepping);
    });
    gEvents.clear();
  }
  ~ProjectFileService() override {
    SetQueueEventHook(nullptr);
    SetProjectFileService(nullptr);
  }
  wxFileName Path(const std::string& name) const { return FromUTF8(dir_.File(name)); }

  testsupport::TempDir dir_;
};

TEST_F(ProjectFileService, SavegameGoesThroughTheWritersBuffer) {
  TQuenvalineGame game;
  gamedb::Fill(game);
  ASSERT_TRUE(game.Save(Path("game.qeb"), nullptr));
  std::unique_ptr<TProjectWriter> writer = GetProjectFileService()->CreateXmlStringWriter();
  ASSERT_TRUE(game.SaveToWriter(*writer));
  const TMemoryBuffer& image = *writer->GetBuffer();
  const std::string bytes(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen());
  EXPECT_EQ(bytes.substr(0, 4), "QBIN");
  testsupport::WriteFileBytes(dir_.File("save.qsv"), bytes);

  TQuenvalineGame played;
  ASSERT_TRUE(played.Load(Path("game.qeb"), L"", 0, 2, nullptr, nullptr, nullptr));
  gamedb::ChangeSavegameFields(played);
  ASSERT_TRUE(played.Load(Path("save.qsv"), L"", 1, 2, nullptr, nullptr, nullptr));
  gamedb::ExpectSameDatabase(game, played, true);
  gamedb::ExpectSameDatabase(game, played, false);
}

TEST_F(ProjectFileService, ClipboardTextReadsIntoADatabase) {
  TQuenvalineGame source;
  gamedb::Fill(source);
  const TString text = source.SaveToString();
  ASSERT_FALSE(text.empty());
  TQuenvalineGame pasted;
  ASSERT_TRUE(GetProjectFileService()->ReadClipboardBuffer(pasted, text));
  pasted.SetupParents();
  gamedb::ExpectSameDatabase(source, pasted, false);

  testsupport::TLogCapture log;
  EXPECT_FALSE(GetProjectFileService()->ReadClipboardBuffer(pasted, L"<QuenvalineAdventure version=\"200\">"));
  EXPECT_NE(log.Bytes().find("Failed to read buffer from clipboard. Error: "), std::string::npos) << log.Bytes();
  EXPECT_NE(log.Bytes().find(" Position: 35"), std::string::npos) << log.Bytes();
}

TEST_F(ProjectFileService, FailuresAreLoggedAndReported) {
  TQuenvalineGame db;
  testsupport::TLogCapture log;
  EXPECT_FALSE(db.Load(Path("missing.qeb"), L"", 0, 2, nullptr, nullptr, nullptr));
  EXPECT_NE(log.Bytes().find("could not be opened"), std::string::npos) << log.Bytes();
  EXPECT_EQ(log.Bytes().find("Failed to load qed file"), std::string::npos) << log.Bytes();

  testsupport::WriteFileBytes(dir_.File("cut.qeb"), "QBIN\x05\0\0\0");
  EXPECT_FALSE(db.Load(Path("cut.qeb"), L"", 0, 2, nullptr, nullptr, nullptr));
  EXPECT_NE(log.Bytes().find("Failed to load qed file cut"), std::string::npos) << log.Bytes();

  EXPECT_FALSE(db.Save(FromUTF8(dir_.File("no/such/dir/game.qed")), nullptr));
  EXPECT_NE(log.Bytes().find("failed to open file '"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(db.Save(FromUTF8(dir_.File("no/such/dir/game.qeb")), nullptr));
  EXPECT_NE(log.Bytes().find("can't open "), std::string::npos) << log.Bytes();
}

// Saving: the game object, then every table in registration order (a stored table once more
// when it is done), then "Saving". Loading: the game object, then each table of the file.
TEST_F(ProjectFileService, ProgressEventsFollowTheTables) {
  TQuenvalineGame db;
  gamedb::Fill(db);
  TEvents save{{"ProgressSave%s", -1, 1}}, load{{"ProgressLoad%s", -1, 1}};
  for (TTable* table : db.GetTablesInOrder()) {
    save.emplace_back("ProgressSave%s", table->GetId(), 1);
    if (!table->GetTypeGroup()->IsStoredIn(false, 200)) continue;
    save.emplace_back("ProgressSave%s", table->GetId(), 1);
    load.emplace_back("ProgressLoad%s", table->GetId(), 1);
  }
  save.emplace_back("Saving", std::get<1>(save.back()), 0);

  ASSERT_TRUE(db.Save(Path("game.qeb"), Handler()));
  EXPECT_EQ(gEvents, save);
  ASSERT_TRUE(db.Save(Path("game.qed"), nullptr));
  for (const char* name : {"game.qeb", "game.qed"}) {
    SCOPED_TRACE(name);
    gEvents.clear();
    TQuenvalineGame loaded;
    ASSERT_TRUE(loaded.Load(Path(name), L"", 0, 2, nullptr, nullptr, Handler()));
    EXPECT_EQ(gEvents, load);
  }
}

}  // namespace
