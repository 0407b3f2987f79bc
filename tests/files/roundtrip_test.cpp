// Round trips of the whole game database: every table and field type through both forms,
// the two passes of a preload, and the XML form packed into a container.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/projectfileservice.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

// Every test gets a new fixture object, so source_ is filled again and both forms are saved into a
// temporary directory of their own. The tests load those files into fresh databases and compare
// with source_, and files one test adds beside them never meet another test.
class RoundTrip : public testing::Test {
protected:
  void SetUp() override {
    InstallProjectFileService();
    gamedb::Fill(source_);
    // A fatal failure here makes gtest skip the test body, so no test runs with one of the two
    // files missing.
    for (const char* name : {"game.qeb", "game.qed"}) ASSERT_TRUE(source_.Save(Path(name), nullptr));
  }
  // The service sits in a global that outlives the fixture, so it is taken out again after each
  // test.
  void TearDown() override { gProjectFileService.Install(nullptr); }
  wxFileName Path(const std::string& name) const { return FromUTF8(dir_.File(name)); }

  testsupport::TempDir dir_;
  TQuenvalineGame source_;
};

// The fixture reaches what the round trips claim: objects in every table, fields of every type.
TEST_F(RoundTrip, FixtureCoversEveryTableAndFieldType) {
  // A set, because many fields share a type and only its presence counts.
  std::set<int32_t> types;
  auto stored = [&](TTypeGroup& group) {
    // A field may be selected for a savegame, for a project or for both, so the types of both
    // selections are joined.
    for (bool savegame : {false, true}) {
      group.SelectFields(savegame, false, true);
      for (const TDataField* field : group.GetSelectedFields()) types.insert(field->GetType());
    }
  };
  // The game object's own type group is added apart from those of the tables.
  stored(*source_.GetGameTypeGroup());
  for (TTable* table : source_.GetTablesInOrder()) {
    EXPECT_GE(source_.GetTableObjectCount(table->GetId()), 2) << table->GetId();
    stored(*table->GetTypeGroup());
  }
  // This list is kept by hand: a new field type is checked only once it is added here.
  for (int32_t type : {ftBool, ftInt, ftString, ftPath, ftFloat, ftRectList, ftSpriteList, ftPointList, ftStringList,
                       ftIntList, ftPathList, ftFloatList, ftPoint, ftRect, ftSprite, ftLink, ftLinkList,
                       ftRecordList, ftBoolList})
    EXPECT_TRUE(types.count(type)) << type;
}

TEST_F(RoundTrip, BothFormsOfOneGameLoadEqual) {
  // The first bytes show that the extension picked the form; otherwise the comparison below might
  // set one form against itself.
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.File("game.qeb")).substr(0, 4), "QBIN");
  EXPECT_EQ(testsupport::ReadFileBytes(dir_.File("game.qed")).substr(0, 5), "<?xml");
  TQuenvalineGame binary, xml;
  // Starts at a value no check accepts, so the 200 after the binary load must come from that load.
  int32_t version = -1;
  ASSERT_TRUE(binary.Load(Path("game.qeb"), L"", kLoadProject, kLoadWhole, &version, nullptr, nullptr));
  EXPECT_EQ(version, 200);
  ASSERT_TRUE(xml.Load(Path("game.qed"), L"", kLoadProject, kLoadWhole, &version, nullptr, nullptr));
  EXPECT_EQ(version, 200);
  // The comparisons form a chain, source to binary and binary to XML, which ties the XML form back
  // to the source as well.
  gamedb::ExpectSameDatabase(source_, binary, false);
  gamedb::ExpectSameDatabase(binary, xml, false);
  // The awkward text as a name and as a value, unchanged through the XML form.
  TQelObjList scenes;
  xml.GetTableObjects(eScenes, scenes, false);
  ASSERT_EQ(scenes.Count(), 2);
  EXPECT_STREQ(scenes.at(1)->GetName().CStr(), gamedb::kAwkwardText);
  // xmllint prints nothing for well-formed input, and 2>&1 brings its complaints into the output,
  // so an empty output is the pass.
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuote(dir_.File("game.qed")) + " 2>&1").output, "");
}

// Each form is normalised as it is saved, whichever comes first: an item's animation takes
// the item's name and an outfit's animations are ordered by direction.
TEST_F(RoundTrip, EachFormIsNormalisedWhenSaved) {
  for (const char* name : {"fresh.qeb", "fresh.qed"}) {
    SCOPED_TRACE(name);
    // A new database for each form: one that was already saved would arrive normalised and hide a
    // form that skips the step.
    TQuenvalineGame db;
    TQelObjRef item = db.CreateObject(eObjects, db.GetGameObjectRef(), fGameItems, false);
    item.Get()->SetName("Key");
    TQelObjRef animation = db.CreateObject(eAnimations, item, fObjectAnimation, false);
    // Differs from the item's name, so the rename shows after loading.
    animation.Get()->SetName("old");
    TQelObjRef outfit = db.CreateObject(eOutfits, TQelObjRef(), -1, false);
    TQelObjList walks;
    outfit.Get()->GetLinkList(fOutfitWalkAnimations, kStoredOrder, walks);
    ASSERT_EQ(walks.Count(), 4);
    // The four walks get the orders 10, 9, 8 and 7, the reverse of the stored order.
    for (int32_t i = 0; i < walks.Count(); ++i) walks.at(i)->SetOrder(10 - i);  // against their directions
    ASSERT_TRUE(db.Save(Path(name), nullptr));

    TQuenvalineGame loaded;
    ASSERT_TRUE(loaded.Load(Path(name), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
    // References belong to their own database, so the loaded twin is found by its key.
    EXPECT_STREQ(loaded.FindObject(animation.GetKey())->GetName().CStr(), "Key");
    TQelObjList sorted;
    loaded.FindObject(outfit.GetKey())->GetLinkList(fOutfitWalkAnimations, kByObjectOrder, sorted);
    ASSERT_EQ(sorted.Count(), 4);
    for (int32_t i = 1; i < sorted.Count(); ++i)
      EXPECT_LT(sorted.at(i - 1)->GetInt(fAnimationDirection), sorted.at(i)->GetInt(fAnimationDirection));
    // db is compared as it stands after Save, not as it was built above.
    gamedb::ExpectSameDatabase(db, loaded, false);
  }
}

// Two calls of Load on the same database do the work of one whole load. The counts in between show
// where the preload stops: the loadings are complete, and no scene is there yet.
TEST_F(RoundTrip, PreloadThenContinuationEqualsAWholeLoad) {
  for (const char* name : {"game.qeb", "game.qed"}) {
    SCOPED_TRACE(name);
    TQuenvalineGame db;
    ASSERT_TRUE(db.Load(Path(name), L"", kLoadProject, kPreload, nullptr, nullptr, nullptr));
    EXPECT_EQ(db.GetTableObjectCount(eLoadings), source_.GetTableObjectCount(eLoadings));
    EXPECT_EQ(db.GetTableObjectCount(eScenes), 0);
    ASSERT_TRUE(db.Load(Path(name), L"", kLoadProject, kContinueLoad, nullptr, nullptr, nullptr));
    gamedb::ExpectSameDatabase(source_, db, false);
  }
}

// What a preload keeps belongs to its database: another database's load, save or preload in
// between leaves the continuation reading its own file.
TEST_F(RoundTrip, APreloadSurvivesAnotherDatabasesWorkInBetween) {
  // Nothing was added to this database, so a continuation that read one of its files by mistake
  // would miss the filled scenes.
  TQuenvalineGame empty;
  for (const char* other : {"other.qed", "other.qeb"}) ASSERT_TRUE(empty.Save(Path(other), nullptr));
  auto load = [](TQuenvalineGame& db, const wxFileName& path, TLoadPart part) {
    return db.Load(path, L"", kLoadProject, part, nullptr, nullptr, nullptr);
  };
  // Each entry is one kind of work the second database does between the two passes. With two
  // extensions that makes six runs.
  const struct {
    const char* what;
    std::function<bool(TQuenvalineGame&, const wxFileName&)> between;
  } cases[] = {
      {"whole load", [&](TQuenvalineGame& db, const wxFileName& p) { return load(db, p, kLoadWhole); }},
      {"preload", [&](TQuenvalineGame& db, const wxFileName& p) { return load(db, p, kPreload); }},
      {"save", [](TQuenvalineGame& db, const wxFileName& p) { return db.Save(p, nullptr); }},
  };
  for (const char* ext : {"qeb", "qed"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(ext) + ", " + c.what);
      // Both are new in each run, so no preload is carried over from the run before.
      TQuenvalineGame db, second;
      ASSERT_TRUE(load(db, Path(std::string("game.") + ext), kPreload));
      ASSERT_TRUE(c.between(second, Path(std::string("other.") + ext)));
      ASSERT_TRUE(load(db, Path(std::string("game.") + ext), kContinueLoad));
      EXPECT_EQ(db.GetTableObjectCount(eScenes), 2);
      gamedb::ExpectSameDatabase(source_, db, false);
    }
  }
}

// A continuation is refused both without any preload and after a preload of the other form, in
// either direction.
TEST_F(RoundTrip, AContinuationNeedsAPreloadOfTheSameFile) {
  const struct {
    const char* preload;  // null: none
    const char* rest;
  } cases[] = {{nullptr, "game.qed"}, {nullptr, "game.qeb"}, {"game.qeb", "game.qed"}, {"game.qed", "game.qeb"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.preload ? c.preload : "no preload") + " then " + c.rest);
    TQuenvalineGame db;
    if (c.preload) {
      ASSERT_TRUE(db.Load(Path(c.preload), L"", kLoadProject, kPreload, nullptr, nullptr, nullptr));
    }
    // Captured only after the preload, so the message must come from the continuation.
    testsupport::TLogCapture log;
    EXPECT_FALSE(db.Load(Path(c.rest), L"", kLoadProject, kContinueLoad, nullptr, nullptr, nullptr));
    // Load can fail for other reasons; the text pins the refusal to this one.
    EXPECT_NE(log.Bytes().find("no preload of the same file kind"), std::string::npos) << log.Bytes();
  }
}

TEST_F(RoundTrip, ChunkedEncipheredXmlInsideAContainerLoads) {
  const TString password = L"PACKEDGAME42";
  TComposedFile container;
  container.ResetForWriting(-1, kComposedSavegame, true);
  TString member;
  // AddFile hands back in member the path under which the packed file is opened later, both as a
  // stream and by Load.
  ASSERT_TRUE(container.AddFile(FromUTF8(dir_.File("game.qed")), &member, nullptr, kMemberChunked | kMemberEnciphered));
  ASSERT_TRUE(container.Write(FromUTF8(dir_.File("slot.dat")), password, nullptr));
  // The container has to be open before the member path can be resolved, and it takes the password
  // it was written with.
  ASSERT_TRUE(OpenSavegameComposedFile(FromUTF8(dir_.File("slot.dat")), password));
  TFile stream;
  ASSERT_TRUE(OpenFileStream(stream, member));
  // Makes sure the member really is stored in both ways; a plain member would load too and prove
  // nothing about them.
  EXPECT_TRUE(stream.IsChunked() && stream.IsEnciphered());
  stream.Close();

  TQuenvalineGame db;
  ASSERT_TRUE(db.Load(member, password, kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  gamedb::ExpectSameDatabase(source_, db, false);
}

}  // namespace
