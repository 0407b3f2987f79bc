// Revisions of the game database: numbering, the id marks of both project types, new roots, and
// importing new objects whose links form a loop.
#include <gtest/gtest.h>

#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/mergestate.h"

namespace {

TQuenvalineObject* New(TQuenvaline& db, int32_t table, TQuenvalineObject* parent, int32_t field, const char* name) {
  TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
  o->SetName(name);
  return o;
}

TEST(Revisions, NextRevisionStartsAtOne) {
  const struct {
    int32_t from, to;
  } cases[] = {{-1, 1}, {0, 1}, {1, 2}, {41, 42}};
  for (const auto& c : cases) {
    TQuenvalineGame db;
    db.SetRevision(c.from);
    db.NextRevision();
    EXPECT_EQ(db.GetRevision(), c.to) << c.from;
  }
}

TEST(Revisions, MarksOfBothProjectTypes) {
  TQuenvalineGame db;
  New(db, eScenes, db.GetGameObject(), fGameSceneLinks, "Hall");
  TTable* scenes = db.FindTable(eScenes);
  TTable* texts = db.FindTable(eTexts);
  ASSERT_EQ(scenes->GetVersionedId(), -1);

  db.SetProjectType(1);
  EXPECT_FALSE(db.MarkObjectIdsForType0());
  EXPECT_TRUE(db.IsProjectType1());
  EXPECT_EQ(scenes->GetVersionedId(), -1);

  db.MarkObjectIdsForType1();
  EXPECT_EQ(scenes->GetVersionedId(), scenes->GetNextId() - 1);
  EXPECT_EQ(texts->GetVersionedId(), texts->GetNextId() - 1);  // the scene's name text
  EXPECT_EQ(db.FindTable(eFonts)->GetVersionedId(), -1);      // nothing handed out yet

  db.SetProjectType(-1);
  New(db, eScenes, db.GetGameObject(), fGameSceneLinks, "Cellar");
  EXPECT_TRUE(db.MarkObjectIdsForType0());
  EXPECT_TRUE(db.IsProjectType0());
  EXPECT_EQ(scenes->GetVersionedId(), scenes->GetNextId() - 1);
}

// Ids up to the mark name the objects of the revision before, on this side or the other.
TEST(Revisions, AWrappedIdCounterRestartsAboveTheMark) {
  for (int32_t type : {0, 1}) {
    TQuenvalineGame db;
    std::vector<TQuenvalineObject*> scenes;
    for (const char* name : {"A", "B", "C"}) scenes.push_back(New(db, eScenes, db.GetGameObject(), fGameSceneLinks, name));
    ASSERT_TRUE(db.RemoveObject(scenes[1], 0, 1));
    type ? db.MarkObjectIdsForType1() : (void)db.MarkObjectIdsForType0();
    db.NextRevision();
    TTable* table = db.FindTable(eScenes);
    table->SetNextId(TTable::kMaxObjectId + 1);  // every id handed out once
    TQuenvalineObject* made = New(db, eScenes, db.GetGameObject(), fGameSceneLinks, "D");
    EXPECT_EQ(made->GetKey().objectId, table->GetVersionedId() + 1) << type;
  }
}

TEST(Revisions, NewRootsAreTheNewObjectsUnderOldOnes) {
  TQuenvalineGame db;
  TQuenvalineObject* hall = New(db, eScenes, db.GetGameObject(), fGameSceneLinks, "Hall");
  db.MarkObjectIds();
  TQuenvalineObject* door = New(db, eObjects, hall, fSceneObjects, "Door");  // owns a new name text
  TQuenvalineObject* cellar = New(db, eScenes, db.GetGameObject(), fGameSceneLinks, "Cellar");
  New(db, eObjects, cellar, fSceneObjects, "Barrel");

  TQelObjList roots;
  db.CollectNewRoots(roots);
  ASSERT_EQ(roots.Count(), 2);
  EXPECT_EQ(roots.at(0), cellar);  // tables in registration order: scenes before objects
  EXPECT_EQ(roots.at(1), door);
}

// Hostile data: new objects that own each other. The import copies each once and the merge ends.
TEST(Revisions, ImportOfAnOwnershipLoopCopiesEachObjectOnce) {
  TQuenvalineGame mine, theirs;
  for (TQuenvalineGame* db : {&mine, &theirs}) {
    New(*db, eScenes, db->GetGameObject(), fGameSceneLinks, "Hall");
    db->NextRevision();
    db->MarkObjectIds();
  }
  TQuenvalineObject* attic = New(theirs, eScenes, theirs.GetGameObject(), fGameSceneLinks, "Attic");
  TQuenvalineObject* trunk = New(theirs, eObjects, attic, fSceneObjects, "Trunk");
  trunk->AddLink(fObjectActions, attic->GetKey(), false);
  TQuenvalineObject* orphan = New(theirs, eScenes, nullptr, -1, "Orphan");
  orphan->SetParentKey(TObjectKey(4000, eScenes));  // a new parent that is not there

  ASSERT_TRUE(mine.ImportNew(theirs));
  TMergeState state;
  ASSERT_TRUE(mine.MergeStep(theirs, state));
  EXPECT_EQ(state.tableIndex, -1);
  EXPECT_EQ(mine.GetTableObjectCount(eScenes), 2);  // Hall and Attic, not the orphan
  TQelObjRef copy;
  ASSERT_TRUE(mine.GetObjectByName(L"Attic", eScenes, copy));
  EXPECT_EQ(copy.Get()->GetParent(), mine.GetGameObject());
  TQelObjList owned;
  copy.Get()->GetReferencedObjects(owned);
  EXPECT_EQ(owned.Count(), 2);  // its name text and the trunk
}

}  // namespace
