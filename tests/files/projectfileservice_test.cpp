// Loading and saving the game database through the installed project-file service: both
// forms, savegames in a writer's buffer, clipboard text, failures and progress.
#include "files/projectfileservice.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/membuffer.h"
#include "data/game/clipboard_database.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "files/qbinformat.h"
#include "tests/data/recording_queue.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using TEvents = std::vector<std::tuple<std::string, int32_t, int32_t>>;
// Filled by the recording queue's callback and shared by all tests of this fixture, so it has to
// be emptied before events are compared.
TEvents gEvents;

// Gives saving and loading a non-null address to send progress to. It points at a plain int, so no
// method may be called through it.
EventHandler* Handler() {
  static int target;
  return reinterpret_cast<EventHandler*>(&target);
}

class ProjectFileService : public testing::Test {
protected:
  // The cast is unchecked, so it relies on progress events being the only ones that reach this
  // queue. Each is kept as text, table id and stepping, which is what the progress test compares.
  TRecordingQueue queue_{[](const Event& event) {
    const auto& progress = static_cast<const LoadSaveProgressEvent&>(event);
    gEvents.emplace_back(ToUTF8(progress.text), progress.tableId, progress.stepping);
  }};
  // Installing comes first, as every test here loads or saves through the service. Events left by
  // an earlier test are dropped.
  ProjectFileService() {
    InstallProjectFileService();
    gEvents.clear();
  }
  ~ProjectFileService() override {
    gProjectFileService.Install(nullptr);
  }
  wxFileName Path(const std::string& name) const { return FromUTF8(dir_.File(name)); }

  testsupport::TempDir dir_;
};

// Writes a savegame into memory, stores the bytes as a file and loads that over a changed copy of
// the game. The project is saved and loaded first, because the savegame is read into a game that
// already exists.
TEST_F(ProjectFileService, SavegameGoesThroughTheWritersBuffer) {
  TQuenvalineGame game;
  gamedb::Fill(game);
  ASSERT_TRUE(game.Save(Path("game.qeb"), nullptr));
  std::unique_ptr<TProjectWriter> writer = gProjectFileService.Get()->CreateXmlStringWriter();
  ASSERT_TRUE(game.SaveToWriter(*writer));
  const TMemoryBuffer& image = *writer->GetBuffer();
  // Built from pointer and length, since binary data may hold zero bytes that would end a C string
  // early.
  const std::string bytes(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen());
  // The writer is asked for by an XML name, yet what it leaves in the buffer is the binary form.
  EXPECT_EQ(bytes.substr(0, 4), "QBIN");
  testsupport::WriteFileBytes(dir_.File("save.qsv"), bytes);

  TQuenvalineGame played;
  ASSERT_TRUE(played.Load(Path("game.qeb"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  // Without these changes the comparison would pass even if loading the savegame did nothing.
  gamedb::ChangeSavegameFields(played);
  ASSERT_TRUE(played.Load(Path("save.qsv"), L"", kLoadSavegame, kLoadWhole, nullptr, nullptr, nullptr));
  gamedb::ExpectSameDatabase(game, played, true);
  gamedb::ExpectSameDatabase(game, played, false);
}

TEST_F(ProjectFileService, ClipboardTextReadsIntoADatabase) {
  TQuenvalineGame source;
  gamedb::Fill(source);
  const TString text = source.SaveToString();
  ASSERT_FALSE(text.empty());
  TQuenvalineGame pasted;
  ASSERT_TRUE(gProjectFileService.Get()->ReadClipboardBuffer(pasted, text));
  // Reading the clipboard text is followed here by an explicit call that sets up the parents,
  // before the databases are compared.
  pasted.SetupParents();
  gamedb::ExpectSameDatabase(source, pasted, false);

  // The clipboard database's own text, whose root element is "Clipboard".
  TQuenvalineClipboard copied, read;
  TQelObjList scenes;
  source.GetTableObjects(eScenes, scenes, false);
  // Only the scenes are handed over, so the clipboard database is compared with its own copy and
  // not with the source.
  copied.Fill(scenes);
  const TString clip = copied.SaveToString();
  EXPECT_NE(clip.find(L"<Clipboard "), TString::npos);
  ASSERT_TRUE(read.ReadText(clip));
  gamedb::ExpectSameDatabase(copied, read, false);

  testsupport::TLogCapture log;
  // The root element is opened but never closed, so the error lies at the end of the text, and the
  // text is 35 characters long.
  EXPECT_FALSE(gProjectFileService.Get()->ReadClipboardBuffer(pasted, L"<QuenvalineAdventure version=\"200\">"));
  EXPECT_NE(log.Bytes().find("Failed to read buffer from clipboard. Error: "), std::string::npos) << log.Bytes();
  EXPECT_NE(log.Bytes().find(" Position: 35"), std::string::npos) << log.Bytes();
}

// One log collects all the failures, so each search looks for wording that the earlier steps have
// not already produced.
TEST_F(ProjectFileService, FailuresAreLoggedAndReported) {
  TQuenvalineGame db;
  testsupport::TLogCapture log;
  EXPECT_FALSE(db.Load(Path("missing.qeb"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  EXPECT_NE(log.Bytes().find("could not be opened"), std::string::npos) << log.Bytes();
  // Must be checked before the cut file is loaded, because that load writes this very message.
  EXPECT_EQ(log.Bytes().find("Failed to load qed file"), std::string::npos) << log.Bytes();

  // This file can be opened but breaks off right after its start, so the failure comes from its
  // content and is reported with the file's name.
  testsupport::WriteFileBytes(dir_.File("cut.qeb"), "QBIN\x05\0\0\0");
  EXPECT_FALSE(db.Load(Path("cut.qeb"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  EXPECT_NE(log.Bytes().find("Failed to load qed file cut"), std::string::npos) << log.Bytes();

  // The folder doesn't exist. The two extensions lead to different writers, and each reports the
  // failure in its own words.
  EXPECT_FALSE(db.Save(FromUTF8(dir_.File("no/such/dir/game.qed")), nullptr));
  EXPECT_NE(log.Bytes().find("failed to open file '"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(db.Save(FromUTF8(dir_.File("no/such/dir/game.qeb")), nullptr));
  EXPECT_NE(log.Bytes().find("can't open "), std::string::npos) << log.Bytes();
}

// A binary file of the game object and one table of count objects with the fields given.
std::string OneTableFile(uint16_t tableNode, const std::vector<uint16_t>& fields, int32_t count,
                         const std::vector<int32_t>& values) {
  // The nodes describe the layout and the numbers written later fill it. The game node gets no
  // children, so only the table's objects have field values.
  TQbinNode root(100), game(116), table(tableNode), object(129);  // "Scene"
  for (uint16_t id : {53, 54, 17}) root.children.emplace_back(id);
  // The order of these ids fixes the order in which each object's values must be given.
  for (uint16_t id : fields) object.children.emplace_back(id);
  table.children.push_back(object);
  root.children.push_back(game);
  root.children.push_back(table);
  TMemoryBuffer block, image;
  TQbinOutput out(block);
  WriteStructureNode(out, root);
  for (int32_t v : {int32_t(kQbinSectionMarker), 1, 2, 200, 0, int32_t(kQbinSectionMarker), -1, count}) out.Int32(v);
  // The values run object by object. With fields 13, 14, 133 and a count of 2, the list 0 1 42 5 1
  // 43 is scene 0 with 42 and scene 5 with 43. A point takes two numbers.
  for (int32_t v : values) out.Int32(v);
  BuildQbinImage(block, static_cast<uint32_t>(count), image);
  return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen());
}

// A field that the table lacks is dropped with a message, and what follows it is read right;
// a table node that names no table fails the load.
TEST_F(ProjectFileService, FieldsATableLacksAndUnknownTables) {
  // id 5, order 1, ObjectPosition (a point of the objects table) 7 8, CDTrack 42
  const std::vector<int32_t> values{5, 1, 7, 8, 42};
  // The same scene as in the binary file, written as XML, so both forms must give the same message
  // and the same value.
  const std::string lacking = "<?xml version=\"1.0\"?><QuenvalineAdventure version=\"200\"><Scenes tableId=\"4\">"
                              "<Scene id=\"5\" order=\"1\" CDTrack=\"42\"><ObjectPosition x=\"7\" y=\"8\"/></Scene>"
                              "</Scenes></QuenvalineAdventure>";
  struct Case {
    const char* file;
    std::string bytes;
    bool ok;
    const char* message;
  } cases[] = {
      {"lacking.qeb", OneTableFile(101, {13, 14, 339, 133}, 1, values), true,
       "Tried to access invalid field. Field ObjectPosition (id: 339) does not exist in table Scene"},
      {"lacking.qed", lacking, true,
       "Tried to access invalid field. Field ObjectPosition (id: 339) does not exist in table Scene"},
      {"unknown.qeb", OneTableFile(133, {13, 14, 133}, 1, {5, 1, 42}), false, "Invalid table description: 133"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::WriteFileBytes(dir_.File(c.file), c.bytes);
    testsupport::TLogCapture log;
    TQuenvalineGame db;
    EXPECT_EQ(db.Load(Path(c.file), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr), c.ok);
    EXPECT_NE(log.Bytes().find(c.message), std::string::npos) << log.Bytes();
    // A refused file has no scene to look at; its message has been checked already.
    if (!c.ok) continue;
    TQuenvalineObject* scene = db.FindObject(TObjectKey(5, eScenes));
    ASSERT_NE(scene, nullptr);
    // In the binary file 42 stands behind the two numbers of the dropped point. A reader that
    // didn't step over them would find 7 here.
    EXPECT_EQ(scene->GetInt(133), 42);
  }
}

// A savegame's object that the game lacks: the binary form creates it, the XML form passes
// it over; an object the game has takes the saved value and keeps its name.
TEST_F(ProjectFileService, SavegameObjectsTheGameLacks) {
  // The field created tells whether scene 5, which only the savegame has, must exist after the
  // load.
  struct Case {
    const char* file;
    std::string bytes;
    bool created;
  } cases[] = {
      {"save.qeb", OneTableFile(101, {13, 14, 133}, 2, {0, 1, 42, 5, 1, 43}), true},
      {"save.qed", "<?xml version=\"1.0\"?><SaveGame version=\"200\"><Scenes tableId=\"4\">"
                   "<Scene id=\"0\" CDTrack=\"42\"/><Scene id=\"5\" CDTrack=\"43\"/></Scenes></SaveGame>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::WriteFileBytes(dir_.File(c.file), c.bytes);
    TQuenvalineGame db;
    TQelObjRef scene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
    scene.Get()->SetName(TCharString("Hall"));
    // Both files address the existing scene by id 0. With any other id the load would not reach
    // it, and the checks below would mean nothing.
    ASSERT_EQ(scene.GetKey().objectId, 0);  // a new game's first scene
    ASSERT_TRUE(db.Load(Path(c.file), L"", kLoadSavegame, kLoadWhole, nullptr, nullptr, nullptr));
    EXPECT_EQ(scene.Get()->GetInt(133), 42);
    EXPECT_STREQ(scene.Get()->GetName().CStr(), "Hall");
    TQuenvalineObject* missing = db.FindObject(TObjectKey(5, eScenes));
    EXPECT_EQ(missing != nullptr, c.created);
    if (missing) {
      EXPECT_EQ(missing->GetInt(133), 43);
    }
  }
}

// Saving: the game object, then every table in registration order (a stored table once more
// when it is done), then "Saving". Loading: the game object, then each table of the file.
TEST_F(ProjectFileService, ProgressEventsFollowTheTables) {
  TQuenvalineGame db;
  gamedb::Fill(db);
  // The two lists of expected events are built side by side. Both begin with the game object,
  // which is reported as table -1.
  TEvents save{{"ProgressSave%s", -1, 1}}, load{{"ProgressLoad%s", -1, 1}};
  for (TTable* table : db.GetTablesInOrder()) {
    save.emplace_back("ProgressSave%s", table->GetId(), 1);
    // A table that is not stored still gives one event when saving, but none when loading, since
    // the file has no trace of it.
    if (!table->GetTypeGroup()->IsStoredIn(false, 200)) continue;
    save.emplace_back("ProgressSave%s", table->GetId(), 1);
    load.emplace_back("ProgressLoad%s", table->GetId(), 1);
  }
  // The closing event repeats the table id of the event before it and is the only one whose
  // stepping is 0.
  save.emplace_back("Saving", std::get<1>(save.back()), 0);

  ASSERT_TRUE(db.Save(Path("game.qeb"), Handler()));
  EXPECT_EQ(gEvents, save);
  ASSERT_TRUE(db.Save(Path("game.qed"), nullptr));
  for (const char* name : {"game.qeb", "game.qed"}) {
    SCOPED_TRACE(name);
    // Drops the events of the saves and of the previous load, so each file is compared with its
    // own load alone.
    gEvents.clear();
    TQuenvalineGame loaded;
    ASSERT_TRUE(loaded.Load(Path(name), L"", kLoadProject, kLoadWhole, nullptr, nullptr, Handler()));
    EXPECT_EQ(gEvents, load);
  }
}

}  // namespace
