// A database with a field of every type written as a binary project file and read back: whole
// loads, the two preload passes, savegame mode, and the Python reader over the same file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "base/membuffer.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "files/filestream.h"
#include "files/databaseread.h"
#include "files/qbinwriter.h"
#include "tests/files/qbin_db.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using namespace qbindb;

// The number i shows up in the path, position, pause and colour, so a mixed-up sprite is visible
// in a comparison. For i = 2 this gives "pics/s2.png", (2, -2), pause 20 and colour 0x123456 + 2 =
// 1193048, the very values the Python reader test expects.
TSprite Sprite(int i) {
  TSprite s;
  s.GetPath().Assign(("pics/s" + std::to_string(i) + ".png").c_str());
  s.GetName().Assign("name");
  s.SetPosition(TPoint(i, -i));
  s.SetPause(static_cast<int16_t>(10 * i));
  s.SetTransparency(eTransparencyColorKey);
  s.SetTransparentColor(0x123456 + i);
  return s;
}

// Every field of a scene gets a value that depends on i.
void FillScene(TQuenvalineObject* o, int i) {
  // Each field id is kFieldBase plus the number of its type. IndependentPythonReaderAgrees builds
  // its id:type arguments from the same sum, so a field placed elsewhere here would be unknown to
  // that reader.
  const int32_t f = kFieldBase;
  o->SetBool(f + ftBool, i % 2 == 1, 2);
  o->SetInt(f + ftInt, -1000 * i, 2);
  // The é makes the text more than plain ASCII, so a wrong conversion between wide text and the
  // file's bytes shows up.
  o->SetString(f + ftString, L"Sz\u00e9ne " + std::to_wstring(i), 2);
  // Set with a backslash on purpose: writing the project turns it into a slash, which
  // WholeLoadEqualsTheOriginal checks in the source database and the Python test in the file.
  o->SetStringRaw(f + ftPath, TCharString("pics\\scene.png"), 2);
  // Multiples of 0.25 are exact in binary, so scene 2 can be expected to print as plain 0.5.
  o->SetFloat(f + ftFloat, 0.25f * i, 2);
  o->SetRectList(f + ftRectList, {TRect(i, 2, 3, 4), TRect(-1, -2, -3, -4)}, 2);
  o->SetSpriteList(f + ftSpriteList, {Sprite(i), Sprite(i + 1)}, 2);
  // The list has i points, so the scenes differ in record length: one point in scene 1, three in
  // scene 3. A reader that miscounts one list misreads what follows it.
  o->SetPointList(f + ftPointList, std::vector<TPoint>(i, TPoint(i, i)), 2);
  // The empty text in the middle has to come back as an element of its own; the list must still
  // have three entries.
  o->SetStringList(f + ftStringList, {TCharString("one"), TCharString(), TCharString("three")}, 2);
  o->SetIntList(f + ftIntList, {i, -i, 0x7FFFFFFF}, 2);
  o->SetPathList(f + ftPathList, {TCharString("a\\b.ogg")}, 2);
  o->SetFloatList(f + ftFloatList, {1.5f, -0.0f}, 2);
  o->SetPoint(f + ftPoint, TPoint(7 * i, 8), 2);
  o->SetRect(f + ftRect, TRect(1, i, 3, 4), 2);
  o->SetSprite(f + ftSprite, Sprite(i), 2);
  o->SetRecordList(f + ftRecordList, {{TCharString("Hallo"), TCharString("speech/1.ogg"), i}}, 2);
  TBitVector bits;
  // The third bit is set for even i, so scene 2 holds 1, 0, 1.
  for (bool b : {true, false, i % 2 == 0}) bits.PushBack(b);
  o->SetBoolList(f + ftBoolList, bits, 2);
}

// Two loading screens, four scenes (the second and third children of the first, the last one
// temporary), links between them and to the game object.
void Fill(TFixtureDatabase& db) {
  db.SetProjectType(2);
  db.SetRevision(41);
  TQuenvalineObject* game = db.GetGameObject();
  game->SetInt(kFieldBase + ftInt, 77, 2);
  game->SetString(kFieldBase + ftString, L"Game title", 2);
  // 0x12345 is 74565 in decimal, the stamp in the Python reader's line for object 116.
  game->SetStamp(0x12345);
  for (int i = 0; i < 2; ++i) {
    TQuenvalineObject* l = db.CreateObject(tLoadings, TQelObjRef(), -1, false).Get();
    l->SetName(TCharString(("Loading " + std::to_string(i)).c_str()));
    l->SetInt(kFieldBase + ftInt, i + 5, 2);
  }
  std::vector<TQuenvalineObject*> scenes;
  for (int i = 1; i <= 4; ++i) {
    // Scenes 2 and 3 hang under scenes[0], which exists by then because i = 1 has already been
    // pushed. Scenes 1 and 4 hang under the game object through its link list field.
    TQuenvalineObject* parent = i == 2 || i == 3 ? scenes[0] : game;
    TQuenvalineObject* s =
        db.CreateObject(tScenes, TQelObjRef(parent), i == 2 || i == 3 ? kChildren : kFieldBase + ftLinkList, false).Get();
    s->SetName(TCharString(("Scene " + std::to_string(i)).c_str()));
    s->SetStamp(100 + i);
    FillScene(s, i);
    scenes.push_back(s);
  }
  // A plain link from scene 2 to scene 3, with neither one the other's parent. The whole-load test
  // looks for its back-link record.
  scenes[1]->SetLink(kFieldBase + ftLink, scenes[2]->GetKey(), false);
  scenes[2]->SetLinkAny(kFieldBase + ftLink, false);
  // Being temporary, the fourth scene must not reach the file, so readers are expected to find
  // three scenes, not four.
  scenes[3]->SetTemporary(true);
  // The run lives in a savegame-only table: a project file leaves it out and a savegame brings it
  // back, with its link to scene 1.
  TQuenvalineObject* run = db.CreateObject(tRuns, TQelObjRef(), -1, false).Get();
  run->SetName(TCharString("Run"));
  run->SetLink(kFieldBase + ftLink, scenes[0]->GetKey(), false);
}

// Every object of every table with the same header and field values, the temporary one left out.
void ExpectSame(TQuenvaline& a, TQuenvaline& b, bool savegameTables) {
  a.GetGameTypeGroup()->SelectFields(false, false, false);
  // The game's fields are looked up in b by id, because each database has its own type group.
  for (const TDataField* field : a.GetGameTypeGroup()->GetSelectedFields())
    EXPECT_EQ(CompareFieldValues(field->GetType(), a.GetGameObject()->GetFieldPtr(*field),
                                 b.GetGameObject()->GetFieldPtr(*b.GetGameTypeGroup()->FindField(field->GetId()))),
              0)
        << "game field " << field->GetId();
  EXPECT_EQ(a.GetGameObject()->GetStamp(), b.GetGameObject()->GetStamp());
  for (int32_t tableId : {tLoadings, tScenes, tRuns}) {
    if (tableId == tRuns && !savegameTables) continue;
    TQelObjList objects;
    a.FindTable(tableId)->GetObjects(objects, false);
    // FindObject below reveals objects missing from b, but not surplus ones. Counting what should
    // have been written and comparing it with b's table catches those too, such as a temporary
    // object that slipped into the file.
    int32_t written = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
      TQuenvalineObject* x = objects.at(i);
      if (x->IsTemporary()) continue;
      ++written;
      TQuenvalineObject* y = b.FindObject(x->GetKey());
      // Stops before y is dereferenced. ASSERT_NE returns from this helper only, so the calling
      // test carries on with its own checks.
      ASSERT_NE(y, nullptr) << tableId << ":" << x->GetKey().objectId;
      EXPECT_EQ(x->GetName(), y->GetName());
      EXPECT_EQ(x->GetOrder(), y->GetOrder());
      EXPECT_EQ(x->GetStamp(), y->GetStamp());
      for (const auto& field : x->GetTypeGroup()->GetFields())
        EXPECT_EQ(CompareFieldValues(field->GetType(), x->GetFieldPtr(*field), y->GetFieldPtr(*field)), 0)
            << tableId << ":" << x->GetKey().objectId << " field " << field->GetId();
    }
    EXPECT_EQ(b.GetTableObjectCount(tableId), written) << tableId;
  }
}

// kept carries a preload's block to its continuation.
bool Load(TQuenvaline& db, const std::string& path, int32_t pass, bool savegame, std::unique_ptr<TPreloadState>& kept) {
  TQedFile stream;
  // Pass 1 leaves the stream unopened, since it continues from the block that pass 0 put into
  // kept.
  if (pass != 1 && !stream.OpenRead(FromUTF8(path))) return false;
  stream.SetSavegameMode(savegame);
  // What the database's load does before a first pass.
  if (pass != 1) savegame ? db.ClearSavegameTables() : db.Clear();
  const bool ok = ReadBinaryProjectFile(db, stream, pass, nullptr, nullptr, kept);
  // Parents and back links wait until the scenes are there. After pass 0 only the game object and
  // loading screens exist, so the links could not be resolved yet.
  if (ok && pass != 0) {
    db.SetupParents();
    db.SortBackLinks();
  }
  return ok;
}

bool Load(TQuenvaline& db, const std::string& path, int32_t pass, bool savegame) {
  // The preload state is dropped on return, so this overload suits a whole load (pass 2). Passes 0
  // and 1 need the overload above, with one kept shared between them.
  std::unique_ptr<TPreloadState> kept;
  return Load(db, path, pass, savegame, kept);
}

class QbinDatabase : public ::testing::Test {
protected:
  // Runs before each test, which therefore has its own source database and file. If writing fails,
  // the ASSERT keeps the test body from running.
  void SetUp() override {
    Fill(source_);
    path_ = dir_.File("game.qeb");
    ASSERT_TRUE(WriteBinaryProjectFile(source_, FromUTF8(path_), nullptr, false, nullptr));
  }
  testsupport::TempDir dir_;
  TFixtureDatabase source_;
  std::string path_;
};

TEST_F(QbinDatabase, WholeLoadEqualsTheOriginal) {
  // The writer put slashes into the database's own path value.
  TQelObjList scenes;
  source_.FindTable(tScenes)->GetObjects(scenes, false);
  EXPECT_STREQ(scenes.at(0)->GetStringRaw(kFieldBase + ftPath).CStr(), "pics/scene.png");

  TFixtureDatabase read;
  ASSERT_TRUE(Load(read, path_, 2, false));
  ExpectSame(source_, read, false);
  EXPECT_EQ(read.GetProjectType(), 2);
  EXPECT_EQ(read.GetRevision(), 41);
  EXPECT_EQ(read.GetTableObjectCount(tRuns), 0);  // savegame-only tables stay out of project files
  // The temporary fourth scene has a higher id but is not in the file, so the next id follows the
  // third scene's.
  EXPECT_EQ(read.FindTable(tScenes)->GetNextId(), scenes.at(2)->GetKey().objectId + 1);
  // Parent links became parents; the plain link a back-link record.
  TQuenvalineObject* child = read.FindObject(scenes.at(1)->GetKey());
  EXPECT_EQ(child->GetParentKey(), scenes.at(0)->GetKey());
  std::vector<TBackLink> links;
  read.GetBackLinks(scenes.at(2)->GetKey(), links);
  // Exactly one record: the child link from scene 1 to scene 3 must not be counted as a second
  // back link.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].source, scenes.at(1)->GetKey());
}

TEST_F(QbinDatabase, PreloadThenRestEqualsWholeLoad) {
  TFixtureDatabase read;
  std::unique_ptr<TPreloadState> kept;
  ASSERT_TRUE(Load(read, path_, 0, false, kept));
  EXPECT_EQ(read.GetTableObjectCount(tLoadings), 2);
  EXPECT_EQ(read.GetTableObjectCount(tScenes), 0);
  EXPECT_EQ(read.GetGameObject()->GetInt(kFieldBase + ftInt), 77);
  // The same kept must be handed on from pass 0. The loading screens stay at two afterwards,
  // neither cleared nor read a second time.
  ASSERT_TRUE(Load(read, path_, 1, false, kept));
  EXPECT_EQ(read.GetTableObjectCount(tLoadings), 2);
  ExpectSame(source_, read, false);
}

TEST_F(QbinDatabase, SavegameMatchesObjectsById) {
  TMemoryBuffer image;
  // The savegame is taken from source_, so it holds the values from before the changes made to
  // game further down.
  ASSERT_TRUE(WriteBinaryProjectFile(source_, L"", nullptr, true, &image));
  const std::string save = dir_.File("save.qeb");
  testsupport::WriteFileBytes(save, std::string(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen()));

  // The game as loaded from its project file, then changed by play.
  TFixtureDatabase game;
  ASSERT_TRUE(Load(game, path_, 2, false));
  TQelObjList scenes;
  game.FindTable(tScenes)->GetObjects(scenes, false);
  TQuenvalineObject* first = scenes.at(0);
  first->SetInt(kFieldBase + ftInt, 5, 2);
  first->SetName(TCharString("Renamed"));
  first->SetOrder(9);
  first->SetStamp(7);
  // Loading over a live database must update the existing objects in place: first is used again
  // below, so it has to stay valid.
  ASSERT_TRUE(Load(game, save, 2, true));
  EXPECT_EQ(first->GetInt(kFieldBase + ftInt), -1000);  // the saved value
  EXPECT_STREQ(first->GetName().CStr(), "Renamed");     // name, order and stamp kept
  EXPECT_EQ(first->GetOrder(), 9);
  EXPECT_EQ(first->GetStamp(), 7);
  // Still three: the saved scenes were matched by id instead of being added next to the loaded
  // ones.
  EXPECT_EQ(game.GetTableObjectCount(tScenes), 3);
  EXPECT_EQ(game.GetTableObjectCount(tRuns), 1);
  TQelObjList runs;
  game.FindTable(tRuns)->GetObjects(runs, false);
  EXPECT_STREQ(runs.at(0)->GetName().CStr(), "Run");
  EXPECT_EQ(runs.at(0)->GetLinkValue(kFieldBase + ftLink).GetKey(), first->GetKey());
}

TEST_F(QbinDatabase, ReadTextsOutliveTheirDatabase) {
  TCharString title;
  TSprite sprite;
  std::vector<TCharString> list;
  {
    TFixtureDatabase read;
    ASSERT_TRUE(Load(read, path_, 2, false));
    TQelObjList scenes;
    read.FindTable(tScenes)->GetObjects(scenes, false);
    TQuenvalineObject* second = scenes.at(1);
    auto value = [&](int32_t type) { return second->GetFieldPtr(*second->GetTypeGroup()->FindField(kFieldBase + type)); };
    // std::move lets the assignment take over the value's own storage where the type supports it.
    // The database is destroyed at the end of this block, so the checks after it fail if the texts
    // still depend on it.
    title = std::move(ValueAsString(value(ftString)));
    sprite = std::move(ValueAsSprite(value(ftSprite)));
    list = std::move(ValueAs<ftStringList>(value(ftStringList)));
  }
  EXPECT_EQ(title.ToWide(), L"Sz\u00e9ne 2");
  EXPECT_STREQ(sprite.GetPath().CStr(), "pics/s2.png");
  EXPECT_STREQ(sprite.GetName().CStr(), "name");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[2].CStr(), "three");
}

TEST_F(QbinDatabase, IndependentPythonReaderAgrees) {
  std::vector<std::string> args = {path_};
  // The file names its fields by id only, so the reader is told the type of each one as id:type.
  for (int32_t type : kTypes) args.push_back(std::to_string(kFieldBase + type) + ":" + std::to_string(type));
  args.push_back(std::to_string(kChildren) + ":17");
  auto result = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/files/qbin_reader.py", args);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::set<std::string> lines;
  std::istringstream in(result.output);
  // A set makes the order of the output irrelevant; the test asks only whether the expected lines
  // are present.
  for (std::string line; std::getline(in, line);) lines.insert(line);
  TQelObjList scenes;
  source_.FindTable(tScenes)->GetObjects(scenes, false);
  // The expected lines describe scene 2, so they follow from FillScene with i = 2: stamp 100 + 2 =
  // 102, float 0.5, pause 20.
  const std::string id = std::to_string(scenes.at(1)->GetKey().objectId);
  for (const std::string& line :
       {std::string("header 2 41 200 5"), std::string("table 150 2"), std::string("table 101 3"),
        std::string("object 116 1 1 74565 \"\""), std::string("field 116 1 302 \"Game title\""),
        "object 101 " + id + " " + std::to_string(scenes.at(1)->GetOrder()) + " 102 \"Scene 2\"",
        "field 101 " + id + " 302 \"Széne 2\"", "field 101 " + id + " 303 \"pics/scene.png\"",
        "field 101 " + id + " 309 [\"one\", \"\", \"three\"]", "field 101 " + id + " 304 0.5",
        "field 101 " + id + " 315 [\"pics/s2.png\", 20, \"name\", 2, -2, 1, 1193048]",
        "field 101 " + id + " 318 [[\"Hallo\", \"speech/1.ogg\", 2]]", "field 101 " + id + " 320 [1, 0, 1]"})
    EXPECT_TRUE(lines.count(line)) << line << "\n" << result.output;
}

}  // namespace
