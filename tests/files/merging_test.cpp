// Merging real game databases: a base, "mine" and "theirs" saved and read back as ".qed",
// changed apart, then merged; and merges that must be refused.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/game/clipboard_database.h"
#include "data/fieldvalue.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/mergestate.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

std::string Name(const TQuenvalineObject* o) { return o ? o->GetName().CStr() : "(none)"; }

// Returns null when the table has no object of that name. A renamed object is found only under its
// new name, which matters for the order of edits in SetUp.
TQuenvalineObject* Named(TQuenvaline& db, int32_t table, const char* name) {
  TQelObjRef found;
  return db.GetObjectByName(FromUTF8(name), table, found) ? found.Get() : nullptr;
}

// Creation also links the new object into the parent's field, so the parent has changed too and
// gets the stamp as well. A scene gaining an object thus counts as changed itself.
TQuenvalineObject* Create(TQuenvaline& db, int32_t table, TQuenvalineObject* parent, int32_t field, const char* name) {
  TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
  o->SetName(name);
  o->StampWithRevision();
  if (parent && !parent->IsNull()) parent->StampWithRevision();
  return o;
}

// What the editor does to a changed object: the new value and the revision's stamp.
void Edit(TQuenvaline& db, const char* object, int32_t field, int32_t value) {
  TQuenvalineObject* o = Named(db, eObjects, object);
  ASSERT_NE(o, nullptr) << object;
  o->SetInt(field, value, smChanged);
  o->StampWithRevision();
}

// The parent is fetched before the removal, because the object can't be asked for it afterwards.
// It is stamped since its list has lost an entry.
void Delete(TQuenvaline& db, const char* object) {
  TQuenvalineObject* o = Named(db, eObjects, object);
  ASSERT_NE(o, nullptr) << object;
  TQuenvalineObject* parent = o->GetParent();
  ASSERT_TRUE(db.RemoveObject(o, 0, 1));
  parent->StampWithRevision();
}

// The names come in the list's sorted order, not in the order of creation, so the tests can check
// where a merged child ends up.
std::vector<std::string> SortedNames(const TQuenvalineObject* holder, int32_t field) {
  TQelObjList list;
  holder->GetSortedLinkList(field, list);
  std::vector<std::string> names;
  for (const TQuenvalineObject* o : list) names.push_back(Name(o));
  return names;
}

// Object ids repeat from table to table, so a set of bare ids means something only for a single
// table.
std::set<int32_t> Ids(const TQelObjList& list, int32_t table) {
  std::set<int32_t> ids;
  for (const TQuenvalineObject* o : list)
    if (o->GetKey().tableId == table) ids.insert(o->GetKey().objectId);
  return ids;
}

// Every object is owned by at most one parent link, and every parent link names an object
// whose parent is the holder.
void ExpectOneOwnerEach(TQuenvaline& db) {
  // Counts the owning links by table and object id. The count is raised before it is compared, so
  // a second owner gives 2 and fails at that child.
  std::map<std::pair<int32_t, int32_t>, int32_t> owners;
  std::vector<TQuenvalineObject*> holders = gamedb::Objects(db);
  // The game object owns the scenes, so its links have to be walked along with those of the other
  // objects.
  holders.push_back(db.GetGameObject());
  for (TQuenvalineObject* holder : holders) {
    TQelObjList owned;
    holder->GetReferencedObjects(owned);
    for (const TQuenvalineObject* child : owned) {
      ASSERT_NE(child, nullptr) << Name(holder);
      EXPECT_EQ(child->GetParentKey(), holder->GetKey()) << Name(child);
      const std::pair<int32_t, int32_t> key(child->GetKey().tableId, child->GetKey().objectId);
      EXPECT_EQ(++owners[key], 1) << Name(child);
    }
  }
}

// SetUp makes one base file, loads it twice, changes the two copies apart and saves them. The
// tests work on databases read back from those files. result_ is a second copy of mine that takes
// the merge, so mine_ stays as it was and can still be compared with it.
class Merging : public testing::Test {
protected:
  void SetUp() override {
    // Has to come before the first Save, because saving and loading go through the installed
    // service. TearDown takes it out again.
    InstallProjectFileService();
    TQuenvalineGame base;
    TQuenvalineObject* game = base.GetGameObject();
    TQuenvalineObject* hall = Create(base, eScenes, game, fGameSceneLinks, "Hall");
    TQuenvalineObject* garden = Create(base, eScenes, game, fGameSceneLinks, "Garden");
    for (const char* name : {"Door", "Lamp", "Chest", "Rug", "Box"}) Create(base, eObjects, hall, fSceneObjects, name);
    for (const char* name : {"Tree", "Well"}) Create(base, eObjects, garden, fSceneObjects, name);
    // The revision that both sides start from: nothing is changed in it yet.
    base.NextRevision();
    ASSERT_TRUE(base.MarkObjectIdsForType0());
    ASSERT_TRUE(base.Save(Path("base.qed"), nullptr));

    // Both sides come from the same file, so the old objects have equal ids in both, and new
    // objects made on each side start from the same next id.
    TQuenvalineGame mine, theirs;
    ASSERT_TRUE(mine.Load(Path("base.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
    ASSERT_TRUE(theirs.Load(Path("base.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));

    Edit(mine, "Door", fObjectDirection, 11);  // mine only
    Edit(mine, "Chest", fObjectDirection, 21);  // both, apart
    Edit(mine, "Well", fObjectDirection, 5);   // both, alike
    // Theirs sets 700 for the same field, so the game object is a conflict that needs a decision.
    mine.GetGameObject()->SetInt(fGameScrollSpeed, 500, smChanged);
    // Stamps Hall in mine. Theirs stamps Hall too when Box moves out, which makes the scene a
    // conflict although none of its own values was edited.
    Delete(mine, "Rug");
    TQuenvalineObject* cellar = Create(mine, eScenes, mine.GetGameObject(), fGameSceneLinks, "Cellar");
    Create(mine, eObjects, cellar, fSceneObjects, "Barrel");
    Create(mine, eObjects, Named(mine, eScenes, "Hall"), fSceneObjects, "Mat");
    mine.GetGameObject()->StampWithRevision();

    Edit(theirs, "Lamp", fObjectDirection, 12);  // theirs only
    Edit(theirs, "Chest", fObjectDirection, 22);
    // The rename comes after Edit, which looks the object up as "Chest" and would not find it
    // under the new name.
    Named(theirs, eObjects, "Chest")->SetName("Old chest");
    Edit(theirs, "Well", fObjectDirection, 5);
    theirs.GetGameObject()->SetInt(fGameScrollSpeed, 700, smChanged);
    Delete(theirs, "Tree");
    TQuenvalineObject* attic = Create(theirs, eScenes, theirs.GetGameObject(), fGameSceneLinks, "Attic");
    Create(theirs, eObjects, attic, fSceneObjects, "Trunk");
    TQuenvalineObject* lit = Create(theirs, eConditions, attic, fSceneConditions, "Lit");
    // An old object that links to a new one: the link follows the new one's copy.
    Named(theirs, eObjects, "Lamp")->SetLink(fObjectCondition, lit->GetKey(), false);
    TQuenvalineObject* garden2 = Named(theirs, eScenes, "Garden");
    for (const char* name : {"Lantern", "Key"}) Create(theirs, eObjects, garden2, fSceneObjects, name);
    // Moved up front among the garden's objects.
    Named(theirs, eObjects, "Key")->SetOrder(-5);
    // Moved from the hall to the end of the garden, as the editor moves an object.
    TQuenvalineObject* box = Named(theirs, eObjects, "Box");
    // Kept before SetParentKey replaces it, because the old parent must still be stamped at the
    // end of the move.
    TQuenvalineObject* from = box->GetParent();
    // This is a reference to the hall's stored list, so the erase below changes the hall itself.
    std::vector<TLink>& hallObjects = ValueAsLinkList(from->GetFieldPtr(*from->GetTypeGroup()->FindField(fSceneObjects)));
    // Without this the hall would still link to Box after the garden takes it, and the object
    // would have two owners, which ExpectOneOwnerEach rejects.
    std::erase_if(hallObjects, [&](const TLink& link) { return link.GetKey() == box->GetKey(); });
    garden2->AddLink(fSceneObjects, box->GetKey(), false);
    box->SetParentKey(garden2->GetKey());
    // A high order puts Box behind the garden's other objects, so the merged list has to end with
    // it.
    box->SetOrder(100);
    // The move changes three objects: Box has a new parent, one scene has lost a link and the
    // other has gained one.
    for (TQuenvalineObject* moved : {box, from, garden2}) moved->StampWithRevision();
    theirs.GetGameObject()->StampWithRevision();

    // Both sides go through files again, so the merge works with what a saved project keeps,
    // stamps included.
    ASSERT_TRUE(mine.Save(Path("mine.qed"), nullptr));
    ASSERT_TRUE(theirs.Save(Path("theirs.qed"), nullptr));
    ASSERT_TRUE(mine_.Load(Path("mine.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
    ASSERT_TRUE(theirs_.Load(Path("theirs.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
    ASSERT_TRUE(result_.Load(Path("mine.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  }
  // The service is global, so it must not stay installed for whatever test runs next.
  void TearDown() override { gProjectFileService.Install(nullptr); }
  wxFileName Path(const std::string& name) const { return FromUTF8(dir_.File(name)); }

  // Runs a whole merge; each stop is recorded and settled by settle.
  template <class Settle> std::vector<TMergeState> Merge(TQuenvaline& into, TQuenvaline& from, Settle settle) {
    std::vector<TMergeState> stops;
    TMergeState state;
    // The state carries the position from one step to the next, so one state must serve the whole
    // merge. A step that sets mine has stopped at a conflict, and a tableIndex of -1 means the
    // end. The limit of 100 stops keeps a merge that never finishes from hanging the test.
    do {
      EXPECT_TRUE(into.MergeStep(from, state));
      if (state.mine) {
        // The copy is taken before settle runs, so its list of differences shows the conflict as
        // it was found. The object pointers in it still lead to the live objects, whose values may
        // have changed since.
        stops.push_back(state);
        settle(state);
      }
    } while (state.tableIndex != -1 && stops.size() < 100);
    EXPECT_FALSE(into.IsMerging());
    return stops;
  }

  testsupport::TempDir dir_;
  TQuenvalineGame mine_, theirs_, result_;
};

// Walks through a whole merge: new objects are imported first, then the steps settle the changed
// ones. Afterwards it checks values, deletions, lists and owners, and that a repeated merge has no
// effect.
TEST_F(Merging, TakesTheirChangesAndStopsAtConflicts) {
  // Garden isn't counted: mine only edits Well in it, and Edit stamps the object but not its
  // parent.
  EXPECT_EQ(result_.CountConflicts(theirs_), 4);  // game, Hall, Chest, Well
  ASSERT_TRUE(result_.ImportNew(theirs_));
  EXPECT_FALSE(result_.ImportNew(theirs_));  // not twice in one merge
  // The first conflict keeps mine; the second takes theirs, name and value.
  const auto stops = Merge(result_, theirs_, [](TMergeState& state) {
    // The game object has table id -1. Returning without a change keeps mine, so the scroll speed
    // stays 500.
    if (state.mine->GetKey().tableId == -1) return;
    state.mine->SetName(state.theirs->GetName());
    state.mine->SetInt(fObjectDirection, state.theirs->GetInt(fObjectDirection), smChanged);
  });
  // Only two of the four conflicts need a decision. Well has the value 5 on both sides, and the
  // two object lists of Hall are merged without a stop.
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].mine, result_.GetGameObject());
  ASSERT_EQ(stops[0].differences.size(), 1u);
  EXPECT_EQ(stops[0].differences[0].fieldId, fGameScrollSpeed);
  EXPECT_EQ(stops[0].differences[0].mine, L"500");
  EXPECT_EQ(stops[0].differences[0].theirs, L"700");
  EXPECT_EQ(Name(stops[1].theirs), "Old chest");
  ASSERT_EQ(stops[1].differences.size(), 2u);
  // The field id -1 stands for the name, which comes before the real fields in the list.
  EXPECT_EQ(stops[1].differences[0].fieldId, -1);
  EXPECT_EQ(stops[1].differences[1].fieldId, fObjectDirection);
  EXPECT_EQ(stops[1].differences[1].theirs, L"22");
  EXPECT_TRUE(stops[1].theirsNewer);

  EXPECT_EQ(result_.GetGameObject()->GetInt(fGameScrollSpeed), 500);
  EXPECT_EQ(Named(result_, eObjects, "Door")->GetInt(fObjectDirection), 11);
  EXPECT_EQ(Named(result_, eObjects, "Lamp")->GetInt(fObjectDirection), 12);
  // The settle function copied both the name and the value 22, so the object is now found only by
  // its new name.
  EXPECT_EQ(Named(result_, eObjects, "Old chest")->GetInt(fObjectDirection), 22);
  EXPECT_EQ(Named(result_, eObjects, "Chest"), nullptr);
  // Deleted by mine: gone. Deleted by theirs only: still here, and the other side lists it.
  EXPECT_EQ(Named(result_, eObjects, "Rug"), nullptr);
  TQuenvalineObject* tree = Named(result_, eObjects, "Tree");
  ASSERT_NE(tree, nullptr);
  TQelObjList missingThere, missingHere;
  // Lists the objects that the argument has and the receiver lacks, so swapping the two databases
  // asks the opposite question.
  theirs_.CollectMissing(result_, missingThere);
  EXPECT_EQ(Ids(missingThere, eObjects), std::set<int32_t>{tree->GetKey().objectId});
  result_.CollectMissing(theirs_, missingHere);
  EXPECT_EQ(Ids(missingHere, eObjects), std::set<int32_t>{Named(theirs_, eObjects, "Rug")->GetKey().objectId});

  // New roots of both sides, with what they own and the links into them.
  EXPECT_EQ(SortedNames(result_.GetGameObject(), fGameSceneLinks),
            (std::vector<std::string>{"Hall", "Garden", "Cellar", "Attic"}));
  TQuenvalineObject* attic = Named(result_, eScenes, "Attic");
  ASSERT_NE(attic, nullptr);
  EXPECT_EQ(SortedNames(attic, fSceneObjects), (std::vector<std::string>{"Trunk"}));
  // The link must lead to the copy of "Lit" inside the result. A key taken over from theirs
  // without mapping could miss it.
  EXPECT_EQ(Named(result_, eObjects, "Lamp")->GetLink(fObjectCondition), Named(result_, eConditions, "Lit"));
  EXPECT_EQ(Named(result_, eConditions, "Lit")->GetParent(), attic);
  EXPECT_EQ(SortedNames(Named(result_, eScenes, "Cellar"), fSceneObjects), (std::vector<std::string>{"Barrel"}));
  // Rug was deleted by mine and Box moved away by theirs. Mat, new in mine, follows the old
  // objects.
  EXPECT_EQ(SortedNames(Named(result_, eScenes, "Hall"), fSceneObjects),
            (std::vector<std::string>{"Door", "Lamp", "Old chest", "Mat"}));
  // The order -5 puts Key first and 100 puts Box last. Tree stays because only theirs deleted it.
  EXPECT_EQ(SortedNames(Named(result_, eScenes, "Garden"), fSceneObjects),
            (std::vector<std::string>{"Key", "Tree", "Well", "Lantern", "Box"}));
  EXPECT_EQ(Named(result_, eObjects, "Box")->GetParent(), Named(result_, eScenes, "Garden"));
  // Both sides made new objects from the same ids; here each has its own.
  EXPECT_NE(Named(result_, eScenes, "Attic")->GetKey(), Named(result_, eScenes, "Cellar")->GetKey());
  // Shows that the ids really clashed: the two scenes had the same key while the sides were apart,
  // so the import had to give one of them a new id.
  EXPECT_EQ(Named(theirs_, eScenes, "Attic")->GetKey(), Named(mine_, eScenes, "Cellar")->GetKey());
  ExpectOneOwnerEach(result_);

  // The result saves, reads back equal, and merging it again with either side changes nothing.
  ASSERT_TRUE(result_.Save(Path("result.qed"), nullptr));
  TQuenvalineGame reloaded;
  ASSERT_TRUE(reloaded.Load(Path("result.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  gamedb::ExpectSameDatabase(result_, reloaded, false);
  // Taken from the reloaded database, as that is the one merged again below. Its text must stay
  // the same to the last character.
  const TString before = reloaded.SaveToString();
  for (TQuenvalineGame* side : {&theirs_, &mine_}) {
    // The empty settle leaves every conflict as the result has it, so any change in the text would
    // come from the merge steps themselves.
    Merge(reloaded, *side, [](TMergeState&) {});
    EXPECT_EQ(reloaded.SaveToString(), before);
  }
}

TEST_F(Merging, ConflictsCountTheObjectsChangedOnBothSides) {
  // The ids can be taken from mine_ alone, because objects from the base keep their ids on both
  // sides. Names would not do: theirs has renamed Chest.
  const std::set<int32_t> expected = {Named(mine_, eObjects, "Chest")->GetKey().objectId,
                                      Named(mine_, eObjects, "Well")->GetKey().objectId};
  // Runs in both directions, since the count must not depend on which database is asked.
  for (auto [a, b] : {std::pair{&mine_, &theirs_}, std::pair{&theirs_, &mine_}}) {
    EXPECT_EQ(a->CountConflicts(*b), 4);
    TQelObjList changed, theirsChanged;
    a->CollectChanged(changed);
    b->CollectChanged(theirsChanged);
    ASSERT_FALSE(changed.IsEmpty());
    // The game object is expected at the head of the list, ahead of the objects of the tables.
    EXPECT_EQ(changed.at(0), a->GetGameObject());
    std::set<int32_t> both;
    // Intersects the two lists of changes. Chest and Well remain from the objects table, and with
    // the game object and Hall they make up the count of 4.
    for (int32_t id : Ids(changed, eObjects))
      if (Ids(theirsChanged, eObjects).count(id)) both.insert(id);
    EXPECT_EQ(both, expected);
  }
}

TEST_F(Merging, DatabasesOfAnotherVersionOrLayoutAreRefused) {
  // Both texts are taken before the first attempt, so the end of the test can show that a refusal
  // changed neither side.
  const TString mineBefore = mine_.SaveToString(), theirsBefore = theirs_.SaveToString();
  TQuenvalineClipboard clipboard;
  testsupport::TLogCapture log;
  theirs_.SetDataVersion(150);
  TMergeState state;
  EXPECT_FALSE(mine_.ImportNew(theirs_));
  EXPECT_FALSE(mine_.MergeStep(theirs_, state));
  // A refused step also ends with -1, so a loop such as the one in Merge stops instead of trying
  // again.
  EXPECT_EQ(state.tableIndex, -1);
  EXPECT_NE(log.Bytes().find("Merge refused: the databases have different data versions (200 and 150)"),
            std::string::npos)
      << log.Bytes();
  // Sets the version back, so that theirs can match its earlier text at the end.
  theirs_.SetDataVersion(200);
  // The clipboard database has a different set of tables, so this refusal has its own message,
  // apart from the one about versions.
  EXPECT_FALSE(mine_.MergeStep(clipboard, state));
  EXPECT_FALSE(mine_.ImportNew(clipboard));
  EXPECT_NE(log.Bytes().find("Merge refused: the databases have different layouts"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(mine_.IsMerging());
  EXPECT_EQ(mine_.SaveToString(), mineBefore);
  EXPECT_EQ(theirs_.SaveToString(), theirsBefore);
}

}  // namespace
