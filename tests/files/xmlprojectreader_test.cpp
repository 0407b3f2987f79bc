/*
 * Saves the fixture's source database as XML and reads it back through ReadXmlProjectFile, or
 * feeds that reader short hand-written texts, then compares the objects or the logged messages.
 * SetUp builds the source database, Save writes it to a temporary file, and Load reads that file
 * into a second database. Successive Load calls in a test share one project text, which lets pass
 * 1 follow pass 0, while LoadText uses a project text of its own and reads in a single pass. In
 * savegame mode the target fills objects that already exist, apart from those of table 24, which
 * it creates.
 */
#include "files/xmlprojectreader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "files/filestream.h"
#include "files/xmlprojecttext.h"
#include "tests/files/xmlfixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;
using xmlfixture::TDatabase;
using xmlfixture::TObject;
using xmlfixture::TSchema;

// Every field of the schema with a value that differs from its start value.
void Fill(TObject& object, const TSchema& schema, int seed) {
  // Ids count up from 200 in the order of the schema's type list, so ftInt gets 203, ftPoint 205,
  // ftRect 206 and ftSprite 207. The hand-written texts below address these fields as T203, T205,
  // T206 and T207, so a new type in the middle of that list would shift them.
  for (const auto& [id, type] : schema.fields) {
    void* v = object.Value(id, type);
    switch (type) {
      // Seed 1 gives quotes, an ampersand and white space that have to be escaped inside an
      // attribute; seed 0 covers the empty text.
      case ftString: ValueAsString(v) = seed ? "say \"&more\"\n\ttabbed\r\n" : ""; break;
      case ftPath: ValueAsPath(v) = "gfx/a<b>.png"; break;
      case ftBool: ValueAsBool(v) = true; break;
      case ftInt: ValueAsInt(v) = -5 * seed; break;
      // A quarter is exact both in binary and in the six decimals the writer puts out, so the
      // comparison after loading can be exact. The values of the float list below are chosen
      // alike.
      case ftFloat: ValueAsFloat(v) = 0.25f; break;
      case ftPoint: ValueAsPoint(v) = TPoint(seed, -1); break;
      // The arguments are left, top, width and height, while the file holds inclusive edges: right
      // is 20 + 40 - 1 = 59 and bottom is 10 + 20 - 1 = 29.
      case ftRect: ValueAsRect(v) = TRect(20, 10, 40, 20); break;
      case ftSprite: {
        TSprite& s = ValueAsSprite(v);
        s.GetPath() = "a.png";
        s.GetName() = "walk";
        s.SetPause(40);
        s.SetPosition(TPoint(3, 4));
        s.SetTransparency(1);
        s.SetTransparentColor(123);
        break;
      }
      case ftLink: ValueAsLink(v).Init(7, 4, id, seed == 1, false); break;
      case ftLinkList:
        ValueAsLinkList(v) = {TLink(TObjectKey(1, 4), id, 0), TLink(TObjectKey(2, 21), id, TLink::kAny)};
        break;
      case ftRectList: ValueAsRectList(v) = {TRect(1, 2, 3, 4)}; break;
      // Both sprites keep their start values, which covers sprites without a path or name.
      case ftSpriteList: ValueAsSpriteList(v).resize(2); break;
      case ftPointList: ValueAsPointList(v) = {TPoint(1, 2), TPoint(-3, 4)}; break;
      case ftStringList: ValueAsStringList(v) = {"x&y", "z"}; break;
      // The smallest int is written as a difference because 2147483648 itself does not fit an int.
      // The list thus holds both ends of the range.
      case ftIntList: ValueAsIntList(v) = {0, -2147483647 - 1, 2147483647}; break;
      case ftPathList: ValueAsPathList(v) = {"p/q"}; break;
      case ftFloatList: ValueAsFloatList(v) = {1.5f, -0.125f}; break;
      case ftRecordList: ValueAsRecordList(v) = {TTextRecord{"Hallo \"Welt\"", "speech/1.ogg", 3}}; break;
      case ftBoolList:
        // PushBack appends where the other cases set the whole value, so Fill may run once per
        // object; a second run would leave four bits.
        ValueAsBoolList(v).PushBack(true);
        ValueAsBoolList(v).PushBack(false);
        break;
    }
  }
}

// Equal sizes, together with finding each id of a in b, prove that both hold the same fields. A
// failing ASSERT leaves this helper but not the calling test.
void ExpectEqualObjects(const TObject& a, const TObject& b, const std::string& what) {
  EXPECT_EQ(a.order, b.order) << what;
  EXPECT_EQ(a.stamp, b.stamp) << what;
  EXPECT_EQ(a.name, b.name) << what;
  ASSERT_EQ(a.fields.size(), b.fields.size()) << what;
  for (const auto& [id, box] : a.fields) {
    // This has to come before at(), which throws for an id that is not there.
    ASSERT_TRUE(b.fields.count(id)) << what << " field " << id;
    EXPECT_EQ(CompareFieldValues(box->Type(), box->Get(), b.fields.at(id)->Get()), 0) << what << " field " << id;
  }
}

// Creates an empty object when there is none, so a test for absence has to use count instead.
TObject& At(TDatabase& database, int32_t table, int32_t id) { return database.objects[{table, id}]; }

class XmlProjectReaderTest : public testing::Test {
protected:
  void SetUp() override {
    source_.projectType = 1;
    source_.revision = 9;
    source_.version = 200;
    // EndGame hands over just the stamp, so the game's order and name stay at their start values
    // on both sides and are not set here.
    source_.game.stamp = 77;
    Fill(source_.game, source_.schema, 1);
    // Table 21 gets one object and table 4 two; the preload test relies on this split when it
    // counts objects after each pass.
    for (auto [table, id] : {std::pair{21, 1}, {4, 3}, {4, 5}}) {
      TObject& o = source_.objects[{table, id}];
      o.order = id;
      o.stamp = id * 10;
      o.name = id == 3 ? "Caf\xC3\xA9 & \"Bar\"" : "plain";
      // Object 5 takes seed 0, which brings the empty string and the zero int into the round trip.
      Fill(o, source_.schema, id == 5 ? 0 : 1);
    }
    // BeginTable stores an entry even for -1, so the source needs one for table 4 too, or the maps
    // would differ after loading.
    source_.versionedIds = {{21, 4}, {4, -1}};
  }
  std::string Save() {
    std::string path = dir_.File("game.qed");
    TXMLFileWriter writer(FromUTF8(path));
    source_.Write(writer);
    // ASSERT macros return without a value, so helpers with a result have to use EXPECT.
    EXPECT_TRUE(writer.Finish());
    return path;
  }
  // Pass 0 reads the game object and table 21, pass 1 goes on with the remaining objects, and pass
  // 2 reads everything at once.
  bool Load(const std::string& path, int32_t pass, TDatabase& into, int32_t* version = nullptr) {
    TQedFile stream;
    EXPECT_TRUE(stream.OpenRead(FromUTF8(path)));
    return ReadXmlProjectFile(stream, L"", 100, pass, version, into, document_);
  }
  bool LoadText(const std::string& text, TDatabase& into, int32_t rootId = 100, bool savegame = false) {
    testsupport::WriteFileBytes(dir_.File("t.qed"), text);
    TQedFile stream;
    EXPECT_TRUE(stream.OpenRead(FromUTF8(dir_.File("t.qed"))));
    stream.SetSavegameMode(savegame);
    // The target needs the mode as well as the stream: BeginObject decides by it whether an
    // unknown object is created or passed over.
    into.savegame = savegame;
    TXmlProjectText document;
    return ReadXmlProjectFile(stream, L"", rootId, 2, nullptr, into, document);
  }
  TempDir dir_;
  TDatabase source_;
  TXmlProjectText document_;
};

TEST_F(XmlProjectReaderTest, SavedFileIsXmlAndReadsBackEqual) {
  std::string path = Save();
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuote(path) + " 2>&1").output, "");
  TDatabase loaded;
  int32_t version = -1;
  ASSERT_TRUE(Load(path, 2, loaded, &version));
  EXPECT_EQ(version, 200);
  EXPECT_EQ(loaded.projectType, 1);
  EXPECT_EQ(loaded.revision, 9);
  ExpectEqualObjects(source_.game, loaded.game, "game");
  ASSERT_EQ(loaded.objects.size(), 3u);
  // The index operator would add an empty object for a key that was not loaded; its order of -1
  // then fails the comparison.
  for (const auto& [key, object] : source_.objects)
    ExpectEqualObjects(object, loaded.objects[key], "object " + std::to_string(key.second));
  EXPECT_EQ(loaded.versionedIds, source_.versionedIds);
}

TEST_F(XmlProjectReaderTest, PreloadThenContinuation) {
  std::string path = Save();
  TDatabase loaded;
  ASSERT_TRUE(Load(path, 0, loaded));
  EXPECT_EQ(loaded.objects.size(), 1u);
  EXPECT_EQ(loaded.objects.count(std::pair{21, 1}), 1u);
  EXPECT_EQ(loaded.game.fields.size(), source_.game.fields.size());
  // The new name is a marker. Had pass 1 read this object again, BeginObject would have put the
  // file's "plain" over it.
  At(loaded, 21, 1).name = "kept";
  ASSERT_TRUE(Load(path, 1, loaded));
  EXPECT_EQ(loaded.objects.size(), 3u);
  EXPECT_EQ(At(loaded, 21, 1).name, TCharString("kept"));
}

TEST_F(XmlProjectReaderTest, ProblemsAreLoggedAndReported) {
  const std::string head = "<?xml version=\"1.0\"?>\n";
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::string message;
    // False makes BeginGame and BeginTable refuse, which leads to the two type group messages.
    bool groups = true;
  } cases[] = {
      {"wrong root", head + "<Scenes version=\"200\"/>", false,
       "Error reading project file. Expected tag QuenvalineAdventure but found Scenes"},
      {"no version", head + "<QuenvalineAdventure/>", false, "Error reading project file. Missing file version."},
      {"table id", head + "<QuenvalineAdventure version=\"200\"><Scenes tableId=\"5\"/></QuenvalineAdventure>",
       false, "Error reading project file. Table Scenes has invalid identifier. Expected identifier 4 but found 5."},
      {"not a table", head + "<QuenvalineAdventure version=\"200\"><Scene tableId=\"4\"/></QuenvalineAdventure>",
       false, "Error reading project file. Failed to get table Scene (identifier -2)."},
      {"sprite child",
       head + "<QuenvalineAdventure version=\"200\"><Game><T207 path=\"a\"><rect/></T207></Game></QuenvalineAdventure>",
       false, "Error reading project file. Failed to read sprite. Expected tag position but found rect."},
      {"unknown table", head + "<QuenvalineAdventure version=\"200\"><Nonsense/><Scenes tableId=\"4\"/>"
                               "</QuenvalineAdventure>", true, "Error reading project file. Found unknown tag: Nonsense."},
      {"no game group", head + "<QuenvalineAdventure version=\"200\"><Game/></QuenvalineAdventure>", false,
       "Error reading project file. Could not find type group for game object.", false},
      {"no table group", head + "<QuenvalineAdventure version=\"200\"><Scenes tableId=\"4\"/></QuenvalineAdventure>",
       false, "Error reading project file. Could not find type group for table Scenes\n", false},
  };
  // A logged problem need not end the load: the unknown tag Nonsense is reported, yet reading
  // succeeds. A new capture per case keeps an earlier message from satisfying a later one.
  for (const Case& c : cases) {
    testsupport::TLogCapture log;
    TDatabase loaded;
    loaded.groups = c.groups;
    EXPECT_EQ(LoadText(c.text, loaded), c.ok) << c.what;
    EXPECT_NE(log.Bytes().find(c.message), std::string::npos) << c.what << ": " << log.Bytes();
  }
}

// An unknown element is passed over alone: the fields after it are still read.
TEST_F(XmlProjectReaderTest, UnknownFieldElementSkipsOnlyItself) {
  TDatabase loaded;
  // The T206 inside Mystery has to be passed over with its parent, and the one after it has to be
  // read.
  ASSERT_TRUE(LoadText("<QuenvalineAdventure version=\"200\"><Scenes tableId=\"4\"><Scene id=\"2\">"
                       "<T205 x=\"1\" y=\"2\"/><Mystery><T206 top=\"9\"/></Mystery>"
                       "<T206 top=\"10\" left=\"20\" bottom=\"29\" right=\"19\"/></Scene></Scenes>"
                       "</QuenvalineAdventure>",
                       loaded));
  TObject& scene = At(loaded, 4, 2);
  // Value creates a start value for a field that was not read, so a lost field shows up as a
  // failed comparison.
  EXPECT_EQ(ValueAsPoint(scene.Value(205, ftPoint)), TPoint(1, 2));
  // right below left: the width stays as it was, the height is taken.
  EXPECT_EQ(ValueAsRect(scene.Value(206, ftRect)), TRect(20, 10, 0, 20));
}

// Edges too far apart for an int size, as a broken file may give: the size saturates.
TEST_F(XmlProjectReaderTest, FarApartEdgesSaturateTheRectsSize) {
  TDatabase loaded;
  ASSERT_TRUE(LoadText("<QuenvalineAdventure version=\"200\"><Scenes tableId=\"4\"><Scene id=\"2\">"
                       "<T206 top=\"0\" left=\"-2147483648\" bottom=\"2147483647\" right=\"2147483647\"/>"
                       "</Scene></Scenes></QuenvalineAdventure>",
                       loaded));
  // The width would be 2147483647 + 2147483648 + 1 = 4294967296 and the height 2147483648; both
  // end at INT_MAX, while left and top stay as given.
  EXPECT_EQ(ValueAsRect(At(loaded, 4, 2).Value(206, ftRect)), TRect(INT_MIN, 0, INT_MAX, INT_MAX));
}

// An attribute given twice counts with its last value, among few attributes or many.
TEST_F(XmlProjectReaderTest, LaterDuplicateAttributesWin) {
  // A lookup that stops at the first match would give (1, 2) in the first two cases. The third has
  // no duplicate but puts y before x at the end of ten attributes.
  const struct {
    const char* attributes;
    TPoint point;
  } cases[] = {
      {"x=\"1\" x=\"3\" y=\"2\"", TPoint(3, 2)},
      {"x=\"1\" y=\"2\" top=\"0\" left=\"0\" bottom=\"0\" right=\"0\" path=\"p\" pause=\"0\" x=\"5\" "
       "cutting=\"0\" y=\"6\"",
       TPoint(5, 6)},
      {"top=\"0\" left=\"0\" bottom=\"0\" right=\"0\" path=\"p\" pause=\"0\" cutting=\"0\" name=\"n\" "
       "y=\"8\" x=\"7\"",
       TPoint(7, 8)},
  };
  for (const auto& c : cases) {
    TDatabase loaded;
    ASSERT_TRUE(LoadText(std::string("<QuenvalineAdventure version=\"200\"><Scenes tableId=\"4\"><Scene id=\"2\">"
                                     "<T205 ") + c.attributes + "/></Scene></Scenes></QuenvalineAdventure>",
                         loaded))
        << c.attributes;
    EXPECT_EQ(ValueAsPoint(At(loaded, 4, 2).Value(205, ftPoint)), c.point) << c.attributes;
  }
}

TEST_F(XmlProjectReaderTest, SavegameNamesAndExistingObjects) {
  TDatabase loaded;
  // The object has to exist before loading, since savegame mode fills scenes but does not create
  // them.
  At(loaded, 4, 3).name = "old";
  ASSERT_TRUE(LoadText("<SaveGame version=\"200\"><TextsSave tableId=\"24\"><TextSave id=\"1\" name=\"t\"/>"
                       "</TextsSave><Scenes tableId=\"4\"><Scene id=\"3\" name=\"new\" T203=\"7\"/>"
                       "<Scene id=\"4\" T203=\"8\"/></Scenes></SaveGame>",
                       loaded, 33, true));
  EXPECT_EQ(At(loaded, 24, 1).name, TCharString("t"));
  // The field is taken from the file but the name is not, because BeginObject returns for an
  // existing object before it stores the name.
  EXPECT_EQ(At(loaded, 4, 3).name, TCharString("old"));
  EXPECT_EQ(ValueAsInt(At(loaded, 4, 3).Value(203, ftInt)), 7);
  EXPECT_EQ(loaded.objects.count(std::pair{4, 4}), 0u);
}

}  // namespace
