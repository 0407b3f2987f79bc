// The database root: table names, objects by key, back links, parents, clear, reset and import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chunkpool.h"
#include "tests/data/testdb.h"

namespace datatest {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
  // The mode belongs to the process, not to the database. Without this, a test that ends in
  // run-time mode would change how the following ones create objects and record links.
  void TearDown() override { SetRuntimeMode(false); }
  // Starts from an empty vector on each call, so a result never contains the records of an earlier
  // query.
  std::vector<TBackLink> LinksTo(const TObjectKey& key) {
    std::vector<TBackLink> out;
    db.GetBackLinks(key, out);
    return out;
  }
  TTestDatabase db;
};

TEST_F(DatabaseTest, TableNamesBothWays) {
  struct Case {
    const wchar_t* name;
    // Expected id per kind of name: -2 stands for no such table and -1 for the game object, so a
    // negative result alone does not mean failure.
    int32_t qel, singular, plural;
  };
  // A name counts only for its own kind: Leaf is found as a singular and gives -2 for the other
  // two. Game is both singular and plural, and enodes shows that case matters.
  const Case cases[] = {
      {L"eNodes", tNodes, -2, -2}, {L"Leaf", -2, tLeaves, -2}, {L"Runs", -2, -2, tRuns},
      {L"eGame", -1, -2, -2},      {L"Game", -2, -1, -1},      {L"enodes", -2, -2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db.GetTableIdByQelName(c.name, false), c.qel) << c.name;
    EXPECT_EQ(db.GetTableIdBySingularName(c.name, false), c.singular) << c.name;
    EXPECT_EQ(db.GetTableIdByPluralName(c.name, false), c.plural) << c.name;
  }
  EXPECT_EQ(db.GetTableQelName(-1, false), "eGame");
  EXPECT_EQ(db.GetTableSingularName(-1, false), "Game");
  EXPECT_EQ(db.GetTablePluralName(tLeaves, false), "Leaves");
  EXPECT_EQ(db.GetTableIdByXmlName(44, false), tLeaves);
  // An unknown XML name gives the same -2 as an unknown text name.
  EXPECT_EQ(db.GetTableIdByXmlName(999, false), -2);
  TLogRecorder log;
  // The last argument asks for a log line on failure; the result is the same with or without it.
  EXPECT_EQ(db.GetTableIdByQelName(L"eNope", true), -2);
  EXPECT_TRUE(log.Has("Invalid table name (qel): eNope"));
  EXPECT_EQ(db.GetTableQelName(99, true), "");
  EXPECT_TRUE(log.Has("Invalid identifier: 99"));
  EXPECT_EQ(db.GetTablePluralName(-5, true), "");
}

TEST_F(DatabaseTest, AddTableRefusesTakenAndUnreservedSlots) {
  TTable* first = db.FindTable(tNodes);
  TLogRecorder log;
  EXPECT_FALSE(db.AddTable(50, tNodes, L"eAgain", L"Again", L"Agains", std::make_unique<TTypeGroup>(51, 0, -1, -1), -1));
  EXPECT_TRUE(log.Has("TQuenvaline::AddTable: table 'eAgain' (id: 0) already exists"));
  // The refused table must neither replace the one in the slot nor leave its name behind in the
  // lookup.
  EXPECT_EQ(db.FindTable(tNodes), first);
  EXPECT_EQ(db.GetTableIdByQelName(L"eAgain", false), -2);
  // Slots 0 to 2 are taken by the test tables and 3 was not reserved. The next call tries -1,
  // which is the game object's id and no slot either.
  EXPECT_FALSE(db.AddTable(50, 3, L"eFar", L"Far", L"Fars", std::make_unique<TTypeGroup>(51, 3, -1, -1), -1));
  EXPECT_FALSE(db.AddTable(50, -1, L"eFar", L"Far", L"Fars", std::make_unique<TTypeGroup>(51, 3, -1, -1), -1));
  // A reserved slot that no table filled.
  db.ReserveTables(1);
  TTable* table = nullptr;
  // Slot 3 is now within range but empty, so each lookup has to handle a missing table as well as
  // a bad index.
  EXPECT_FALSE(db.GetTable(3, table));
  EXPECT_EQ(db.GetTableQelName(3, false), "");
  // -1 sets a missing table apart from an empty one, which has 0 objects.
  EXPECT_EQ(db.GetTableObjectCount(3), -1);
  // The result can be used without a null check: a missing table gives a substitute group whose
  // table id is -2.
  EXPECT_EQ(db.GetTypeGroupForTable(3)->GetTableId(), -2);
  EXPECT_EQ(db.GetTypeGroupForTable(-1), db.GetGameTypeGroup());
}

TEST_F(DatabaseTest, ObjectsByKey) {
  TQuenvalineObject* node = db.New(tNodes);
  // The game object's key is (1, -1). Its id is 1, not 0, and another id in table -1 finds
  // nothing.
  EXPECT_EQ(db.FindObject(TObjectKey(1, -1)), db.GetGameObject());
  EXPECT_EQ(db.FindObject(TObjectKey(5, -1)), nullptr);
  EXPECT_EQ(db.FindObject(TObjectKey(0, 7)), nullptr);
  EXPECT_EQ(db.FindObject(node->GetKey()), node);
  // Starts out holding node, so that the check after the failed call can show that the reference
  // was not overwritten.
  TQelObjRef out(node);
  EXPECT_FALSE(db.GetObject(TObjectKey(0, 9), out, true));
  EXPECT_EQ(out.Get(), node);  // left as it was
  TLogRecorder log;
  // Here the table exists and the object does not, which is the case that logs the id and the
  // table.
  EXPECT_FALSE(db.GetObject(TObjectKey(40, tNodes), out, true));
  EXPECT_TRUE(log.Has("Can't find object 40 in table"));
  EXPECT_TRUE(db.GetNullObjectRef().IsNull());
  EXPECT_TRUE(db.GetAnyObjectRef().IsAny());
}

TEST_F(DatabaseTest, BackLinkRecords) {
  // A record reads as source, target and field; t is the target of the first group of records.
  const TObjectKey a(1, tNodes), b(2, tNodes), t(3, tLeaves);
  // Added out of order and with one duplicate. The query below must give a before b, and a once.
  db.AddBackLink(b, t, fLink, true);
  db.AddBackLink(a, t, fLink, true);
  db.AddBackLink(a, t, fLink, true);
  EXPECT_EQ(LinksTo(t), (std::vector<TBackLink>{{a, t, fLink}, {b, t, fLink}}));
  // While a load runs, appended records are searched only after the sort.
  db.MarkBackLinks();
  // With false the record is appended behind the mark, outside the sorted part that searches and
  // removals look at.
  db.AddBackLink(a, b, fLinks, false);
  // Finds nothing to remove, since the record still waits behind the mark. That it shows up after
  // the sort proves this call had no effect.
  db.RemoveBackLink(a, b, fLinks);
  EXPECT_TRUE(LinksTo(b).empty());
  db.SortBackLinks();
  EXPECT_EQ(LinksTo(b), (std::vector<TBackLink>{{a, b, fLinks}}));
  db.RemoveBackLink(a, b, fLinks);
  EXPECT_TRUE(LinksTo(b).empty());
  // A removed record comes back once when added again.
  db.RemoveBackLink(a, t, fLink);
  // The first call brings the removed record back and the second must not double it, which leaves
  // two: one from a and one from b.
  db.AddBackLink(a, t, fLink, true);
  db.AddBackLink(a, t, fLink, true);
  EXPECT_EQ(LinksTo(t).size(), 2u);
  SetRuntimeMode(true);
  // In run-time mode no back links are recorded, which is why deleting an object then leaves links
  // to it in place, as the next test shows.
  db.AddBackLink(a, b, fLink, true);
  EXPECT_TRUE(LinksTo(b).empty());
}

TEST_F(DatabaseTest, DeletingClearsLinksToTheObjectOutsideRunTimeMode) {
  for (bool runtime : {false, true}) {
    SetRuntimeMode(runtime);
    // Created after the mode is set, so that all of its links are made under the mode being
    // tested.
    TTestDatabase local;
    TQuenvalineObject* target = local.New(tNodes);
    TQuenvalineObject* single = local.New(tLeaves);
    TQuenvalineObject* lister = local.New(tNodes);
    single->SetLink(fLink, target->GetKey(), false);
    lister->SetLink(fLinks, target->GetKey(), false);
    // A second entry, so the list shows that only the deleted target's entry goes: 2 becomes 1, or
    // stays 2 in run-time mode.
    lister->SetLink(fLinks, lister->GetKey(), false);
    // Copied first, because target must not be used once it is deleted.
    const TObjectKey key = target->GetKey();
    TQelObjRef(target).DeleteObject();
    EXPECT_EQ(local.FindObject(key), nullptr);
    // The leaf was not owned: it stays, its link emptied outside run-time mode.
    ASSERT_EQ(local.FindObject(single->GetKey()), single);
    EXPECT_EQ(single->GetLinkValue(fLink).GetKey(), runtime ? key : TObjectKey()) << runtime;
    // Null in both modes: either the link was emptied or its key no longer finds an object.
    EXPECT_EQ(single->GetLink(fLink), nullptr);
    EXPECT_EQ(lister->GetListCount(fLinks), runtime ? 2 : 1) << runtime;
  }
}

TEST_F(DatabaseTest, ClearResetAndSavegameTables) {
  TQuenvalineObject* node = db.New(tNodes);
  db.New(tLeaves)->SetLink(fLink, node->GetKey(), false);
  db.FindTable(tRuns)->CreateObject(nullptr, -1, false, false);
  db.GetGameObject()->SetInt(fInt, 5, 0);
  // Empties the runs and leaves the nodes, the links and the modified state alone.
  db.ClearSavegameTables();
  EXPECT_EQ(db.GetTableObjectCount(tRuns), 0);
  EXPECT_EQ(db.GetTableObjectCount(tNodes), 1);
  EXPECT_TRUE(db.IsModified());
  // Reset restores the game object in place. Pointers to it stay valid, while those to table
  // objects do not.
  TQuenvalineObject* game = db.GetGameObject();
  EXPECT_TRUE(db.Reset());
  EXPECT_EQ(db.GetGameObject(), game);
  // Compared with a fresh database rather than a fixed number, so the test follows the fixture's
  // default.
  EXPECT_EQ(game->GetInt(fInt), TTestDatabase().GetGameObject()->GetInt(fInt));
  EXPECT_EQ(game->GetListCount(fChildren), 0);
  EXPECT_EQ(db.GetTableObjectCount(tNodes), 0);
  EXPECT_EQ(db.GetTableObjectCount(tLeaves), 0);
  EXPECT_EQ(db.GetBackLinkList().Count(), 0);
  // Ids start over after a reset, so the next node gets id 0 again instead of continuing after the
  // deleted ones.
  EXPECT_EQ(db.FindTable(tNodes)->GetNextId(), 0);
  EXPECT_FALSE(db.IsModified());
  EXPECT_EQ(db.New(tNodes)->GetKey().objectId, 0);
}

TEST_F(DatabaseTest, SetupParentsAppliesThePendingRecords) {
  // Creates the object under the id given by the caller. The same id a second time gives null and
  // not a second object.
  TQuenvalineObject* node = db.FindTable(tNodes)->AppendLoadedObject(4);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(db.FindTable(tNodes)->AppendLoadedObject(4), nullptr);
  // Parent, child and field are only noted here; the child has no parent until SetupParents runs.
  db.AddPendingParent(TObjectKey(1, -1), node->GetKey(), fChildren);
  // Names a child in a table that doesn't exist. SetupParents must pass over it and still apply
  // the valid record.
  db.AddPendingParent(TObjectKey(1, -1), TObjectKey(8, 9), fChildren);
  db.SetupParents();
  EXPECT_EQ(node->GetParentKey(), TObjectKey(1, -1));
  EXPECT_EQ(node->GetParentField(), fChildren);
}

// Loaded objects share pool chunks; each chunk goes with the last of its objects, whichever
// goes first: the pool, a deleted object, a handle or the database (ASan's leak check).
TEST_F(DatabaseTest, LoadedObjectsInPoolChunksOutliveThePool) {
  // Declared outside the block so that the handle is still there when the pool is gone.
  TQelObjRef kept;
  {
    TChunkPool memory(4096);
    for (int32_t id = 0; id < 60; ++id) {
      TCharString name(("node " + std::to_string(id)).c_str());
      TQuenvalineObject* node = db.FindTable(tNodes)->AppendLoadedObject(id, &name, &memory);
      ASSERT_NE(node, nullptr);
      // Gives each object a string set after loading, besides the name it was loaded with, so that
      // both have to be released properly.
      node->SetString(fString, L"a text of its own", smChangedSilent);
    }
    kept = TQelObjRef(db.FindObject(TObjectKey(7, tNodes)));
    TQelObjRef(db.FindObject(TObjectKey(3, tNodes))).DeleteObject();
  }
  // The same as deleting object 3 above, but now after the pool itself has been destroyed.
  TQelObjRef(db.FindObject(TObjectKey(8, tNodes))).DeleteObject();
  // 60 less the deleted 3 and 8. Object 7 still counts, as a handle does not take it out of its
  // table.
  EXPECT_EQ(db.GetTableObjectCount(tNodes), 58);
  EXPECT_EQ(kept.Get()->GetName(), "node 7");
  EXPECT_EQ(kept.Get()->GetString(fString), L"a text of its own");
  kept.DeleteObject();
  // The last object loaded is still readable after its neighbours went; the fixture's database
  // releases it with the rest.
  EXPECT_EQ(db.FindObject(TObjectKey(59, tNodes))->GetName(), "node 59");
}

// A script or the GUI may still hold an object when its database goes.
TEST(DatabaseLifetime, HandlesOutliveTheirDatabase) {
  TQelObjRef kept;
  {
    TTestDatabase db;
    TQuenvalineObject* node = db.New(tNodes);
    node->SetString(fString, L"a text of its own", smChangedSilent);
    kept = TQelObjRef(node);
  }
  // The object behind the handle survives but counts as null, and reads give the default -1
  // instead of stored values.
  EXPECT_TRUE(kept.Get()->IsNull());
  EXPECT_EQ(kept.Get()->GetInt(fInt), -1);
  // Drops the last handle, so the object is freed with no database left to refer to.
  kept = TQelObjRef();
}

TEST_F(DatabaseTest, ImportTakesKeyValuesAndParent) {
  TTestDatabase other;
  TQuenvalineObject* source = other.New(tNodes);
  source->SetName("imported");
  source->SetInt(fInt, 42, 0);
  // Both databases start empty, so the source's key (0, tNodes) is still free here and the copy
  // can take it.
  TQelObjRef copy = db.ImportObject(TQelObjRef(source), true);
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(copy.GetKey(), source->GetKey());
  EXPECT_EQ(copy.GetInt(fInt), 42);
  EXPECT_EQ(copy.GetName().Compare("imported"), 0);
  EXPECT_EQ(copy.Get()->GetDatabase(), &db);
  // The copy hangs under this database's own game object, not under the one it came from.
  EXPECT_TRUE(db.GetGameObject()->HasLinkTo(fChildren, *copy.Get()));
  // A taken key makes the import fail with a null reference; the object does not get another id.
  EXPECT_TRUE(db.ImportObject(TQelObjRef(source), true).IsNull());  // the key is taken now
}

}  // namespace
}  // namespace datatest
