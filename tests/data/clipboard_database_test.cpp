// The clipboard database: its tables, filling and pasting trees, reading text, the stack of trees.
#include "data/game/clipboard_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"

namespace {

// Fields of the little world the tests copy.
constexpr int32_t kClipboardObjects = 38;

std::string Name(const TQuenvalineObject* o) { return o ? o->GetName().CStr() : "<none>"; }

std::vector<std::string> Names(const TQelObjList& list) {
  std::vector<std::string> names;
  for (const TQuenvalineObject* o : list) names.push_back(Name(o));
  return names;
}

// Counts the objects of every table, texts included, so a pasted scene or object adds its name's
// object to the sum as well.
int32_t CountAll(TQuenvaline& db) {
  int32_t count = 0;
  for (TTable* table : db.GetTablesInOrder()) count += table->GetCount();
  return count;
}

// A scene with two objects; the first has an action whose fixture is the second, and an
// action of the game outside the scene links to the first object.
class ClipboardTest : public ::testing::Test {
protected:
  // Parents are created before their children, and the lamp before the door's action is linked,
  // since the link needs the lamp's key. The two actions cover both directions across the door's
  // tree: "Open" links out of it to the lamp, and "Outside" links into it from the game.
  ClipboardTest() {
    db.NewGame();
    scene = New(eScenes, db.GetGameObject(), fGameSceneLinks, "Hall");
    door = New(eObjects, scene, fSceneObjects, "Door");
    // A plain number to recognise: tests look for 77 in a copy to see that field values came
    // along.
    door->SetInt(fObjectScrollFactorX, 77, 0);
    lamp = New(eObjects, scene, fSceneObjects, "Lamp");
    open = New(eActions, door, fObjectActions, "Open");
    open->SetLink(fActionFixture, lamp->GetKey(), false);
    outside = New(eActions, db.GetGameObject(), fGameActions, "Outside");
    outside->SetLink(fActionFixture, door->GetKey(), false);
  }

  // Creates an object under the parent's given field and names it. A scene or an object keeps its
  // name as a separate object in eTexts, an action does not, which matters wherever objects are
  // counted.
  TQuenvalineObject* New(int32_t table, TQuenvalineObject* parent, int32_t field, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->SetName(name);
    return o;
  }
  static TQelObjList List(std::initializer_list<TQuenvalineObject*> objects) {
    TQelObjList list;
    for (TQuenvalineObject* o : objects) list.PushBack(o);
    return list;
  }
  // Lists the linked objects by their own order and not by the order in which the links are
  // stored, so results show where a pasted or restored object stands among its siblings.
  static TQelObjList Linked(const TQuenvalineObject* o, int32_t field) {
    TQelObjList list;
    o->GetLinkList(field, kByObjectOrder, list);
    return list;
  }

  // The pointers below refer to objects inside this database, so one of them must not be used
  // after its object is removed. A test that deletes takes the keys first.
  TQuenvalineGame db;
  TQuenvalineObject *scene, *door, *lamp, *open, *outside;
};

TEST(ClipboardDatabase, StartsWithTheGamesTablesAndLayoutsEmpty) {
  TQuenvalineGame game;
  TQuenvalineClipboard clipboard;
  ASSERT_EQ(clipboard.GetTableCount(), kGameTableCount);
  // Tables are compared by position, so their order has to agree as well as their ids.
  for (int32_t i = 0; i < kGameTableCount; ++i) {
    const TTable& mine = *clipboard.GetTablesInOrder()[i];
    const TTable& theirs = *game.GetTablesInOrder()[i];
    SCOPED_TRACE(ToUTF8(theirs.GetName()));
    EXPECT_EQ(mine.GetId(), theirs.GetId());
    EXPECT_EQ(mine.GetXmlNameId(), theirs.GetXmlNameId());
    EXPECT_EQ(clipboard.GetTablePluralName(mine.GetId(), false), game.GetTablePluralName(theirs.GetId(), false));
    EXPECT_EQ(clipboard.GetTableObjectCount(mine.GetId()), 0);
    const auto& a = mine.GetTypeGroup()->GetFields();
    const auto& b = theirs.GetTypeGroup()->GetFields();
    // Stops the test on different sizes, since the loop below indexes both lists by the same f.
    ASSERT_EQ(a.size(), b.size());
    for (size_t f = 0; f < a.size(); ++f) EXPECT_EQ(a[f]->GetId(), b[f]->GetId());
  }
  const TTypeGroup& root = *clipboard.GetGameTypeGroup();
  EXPECT_EQ(root.GetXmlNameId(), 37);
  for (int32_t field : {38, 56, 57}) EXPECT_NE(root.FindField(field), nullptr) << field;
  EXPECT_EQ(clipboard.GetGameObject()->GetListCount(kClipboardObjects), 0);
  // Data of another version leaves the one layout alone.
  clipboard.PrepareVersion(120);
  EXPECT_EQ(clipboard.FindTable(eParticles)->GetTypeGroup()->FindField(fParticleXPos), nullptr);
}

TEST_F(ClipboardTest, FillCopiesTreesWithTheirKeysOnce) {
  TQuenvalineClipboard clipboard;
  // The lamp is listed beside the scene that owns it: it is copied once.
  clipboard.Fill(List({scene, lamp}));
  // Copies in the clipboard keep the keys of their originals, so they can be looked up by them;
  // parent key and order are kept too.
  for (const TQuenvalineObject* o : {scene, door, lamp, open}) {
    const TQuenvalineObject* copy = clipboard.FindObject(o->GetKey());
    ASSERT_NE(copy, nullptr) << Name(o);
    EXPECT_EQ(Name(copy), Name(o));
    EXPECT_EQ(copy->GetParentKey(), o->GetParentKey());
    EXPECT_EQ(copy->GetOrder(), o->GetOrder());
  }
  EXPECT_EQ(clipboard.FindObject(door->GetKey())->GetInt(fObjectScrollFactorX), 77);
  EXPECT_EQ(clipboard.FindObject(open->GetKey())->GetLinkValue(fActionFixture).GetKey(), lamp->GetKey());
  EXPECT_EQ(clipboard.GetTableObjectCount(eObjects), 2);
  EXPECT_EQ(clipboard.GetTableObjectCount(eTexts), 3);  // the names of the scene and both objects
  // This action links to the copied door, but a link into a tree does not bring its source along.
  EXPECT_EQ(clipboard.FindObject(outside->GetKey()), nullptr);
  TQelObjList roots;
  clipboard.GetGameObject()->GetLinkList(kClipboardObjects, kStoredOrder, roots);
  // Both listed objects are roots, in the order given, although the lamp is stored just once, as
  // part of the scene.
  EXPECT_EQ(Names(roots), (std::vector<std::string>{"Hall", "Lamp"}));
}

TEST_F(ClipboardTest, PasteDuplicatesTheTreesUnderTheParentWithLinksAmongThem) {
  TQuenvalineClipboard clipboard;
  clipboard.Fill(List({door}));
  // Taken after filling and before pasting, so that the difference is what the two pastes add: 2
  // times 3 objects. The action adds one object each time, the door two with its name.
  const int32_t before = CountAll(db);
  TQelObjList first, second;
  ASSERT_TRUE(clipboard.PasteInto(db, TQelObjRef(scene), fSceneObjects, first));
  ASSERT_TRUE(clipboard.PasteInto(db, TQelObjRef(scene), fSceneObjects, second));
  EXPECT_EQ(CountAll(db), before + 2 * 3);  // door, its name and its action, twice

  // Pasted objects come after the siblings already there, so the original door stays first and the
  // two copies follow the lamp.
  EXPECT_EQ(Names(Linked(scene, fSceneObjects)), (std::vector<std::string>{"Door", "Lamp", "Door", "Door"}));
  ASSERT_EQ(first.Count(), 1);
  ASSERT_EQ(second.Count(), 1);
  for (TQuenvalineObject* copy : {first.Get(0), second.Get(0)}) {
    EXPECT_NE(copy->GetKey(), door->GetKey());
    EXPECT_EQ(copy->GetParent(), scene);
    EXPECT_EQ(copy->GetInt(fObjectScrollFactorX), 77);
    const TQuenvalineObject* name = copy->GetLink(fObjectName);
    ASSERT_NE(name, nullptr);
    // The name must be a new object owned by the copy; if it were shared, renaming one door would
    // rename the other.
    EXPECT_NE(name->GetKey(), door->GetLink(fObjectName)->GetKey());
    EXPECT_EQ(name->GetParent(), copy);
    const TQelObjList actions = Linked(copy, fObjectActions);
    ASSERT_EQ(actions.Count(), 1);
    EXPECT_NE(actions.Get(0)->GetKey(), open->GetKey());
    EXPECT_EQ(Name(actions.Get(0)), "Open");
    EXPECT_EQ(actions.Get(0)->GetParent(), copy);
    // A link out of the copied tree still names the object it named.
    EXPECT_EQ(actions.Get(0)->GetLink(fActionFixture), lamp);
  }
  EXPECT_NE(first.Get(0)->GetKey(), second.Get(0)->GetKey());
  EXPECT_GT(second.Get(0)->GetOrder(), first.Get(0)->GetOrder());
}

TEST_F(ClipboardTest, PasteRemapsLinksInsideTheTree) {
  TQuenvalineClipboard clipboard;
  clipboard.Fill(List({scene}));
  TQelObjList pasted;
  ASSERT_TRUE(clipboard.PasteInto(db, db.GetGameObjectRef(), fGameSceneLinks, pasted));
  ASSERT_EQ(pasted.Count(), 1);
  const TQelObjList objects = Linked(pasted.Get(0), fSceneObjects);
  ASSERT_EQ(Names(objects), (std::vector<std::string>{"Door", "Lamp"}));
  const TQelObjList actions = Linked(objects.Get(0), fObjectActions);
  ASSERT_EQ(actions.Count(), 1);
  // Here the lamp is part of the copied tree, so the link follows it to its copy. When just the
  // door is copied, the same link keeps naming the original lamp.
  EXPECT_EQ(actions.Get(0)->GetLink(fActionFixture), objects.Get(1));  // the new lamp
}

TEST_F(ClipboardTest, PasteOfALoopOfOwnersEnds) {
  // Text read into a clipboard may say anything: here an object owns the scene that owns it.
  TQuenvalineClipboard clipboard;
  TQuenvalineObject* s = clipboard.CreateObject(eScenes, clipboard.GetGameObjectRef(), fGameSceneLinks, false).Get();
  TQuenvalineObject* o = clipboard.CreateObject(eObjects, TQelObjRef(s), fSceneObjects, false).Get();
  // Closes the loop: the scene holds the object in fSceneObjects, and the object now holds the
  // scene in fObjectActions. A walk down the owners that did not remember what it had copied would
  // never end.
  o->AddLink(fObjectActions, s->GetKey(), false);
  // The scene is entered as a root by hand, because this clipboard is built directly and not
  // through Fill.
  clipboard.GetGameObject()->SetLink(kClipboardObjects, s->GetKey(), false);
  const int32_t before = CountAll(db);
  TQelObjList out;
  EXPECT_TRUE(clipboard.PasteInto(db, db.GetGameObjectRef(), fGameSceneLinks, out));
  EXPECT_EQ(out.Count(), 1);
  EXPECT_EQ(CountAll(db), before + 4);  // the scene, the object and their names, once each
}

TEST_F(ClipboardTest, PasteRefusesAFieldThatDoesNotTakeTheRoots) {
  TQuenvalineClipboard clipboard;
  clipboard.Fill(List({scene}));
  const int32_t before = CountAll(db);
  const struct {
    TQuenvalineObject* parent;
    int32_t field;
  } refused[] = {
      {scene, fSceneObjects},           // links objects, not scenes
      {scene, 9999},                    // no such field
      {door, fGameSceneLinks},              // a field of the game object, not of objects
  };
  for (const auto& c : refused) {
    // The list starts with an unrelated entry to show that a refused paste leaves the caller's
    // list untouched.
    TQelObjList out = List({lamp});
    EXPECT_FALSE(clipboard.PasteInto(db, TQelObjRef(c.parent), c.field, out)) << c.field;
    EXPECT_EQ(Names(out), std::vector<std::string>{"Lamp"});
  }
  EXPECT_EQ(CountAll(db), before);

  TQuenvalineClipboard empty;
  TQelObjList out = List({lamp});
  // Pasting an empty clipboard is a success, not a refusal, so here the list is emptied while the
  // database stays the same.
  EXPECT_TRUE(empty.PasteInto(db, TQelObjRef(scene), fSceneObjects, out));
  EXPECT_EQ(out.Count(), 0);
  EXPECT_EQ(CountAll(db), before);
}

TEST_F(ClipboardTest, RestoreBringsBackADeletedTreeAndTheLinksIntoIt) {
  // The keys are saved first because removal ends the objects that door and open point to; from
  // then on they are looked up by key.
  const TObjectKey doorKey = door->GetKey(), lampKey = lamp->GetKey(), openKey = open->GetKey();
  TQuenvalineClipboard stack;
  stack.PushTree(TQelObjRef(door));
  TQelObjList top;
  stack.GetTopObjects(top);
  EXPECT_EQ(Names(top)[0], "Door");  // owners first
  // The door, its name and its action.
  EXPECT_EQ(top.Count(), 3);

  ASSERT_TRUE(db.RemoveObject(door, 1, 1));
  ASSERT_EQ(db.FindObject(doorKey), nullptr);
  // Removing the door also clears the link that an action outside the tree had to it.
  EXPECT_EQ(outside->GetLink(fActionFixture), nullptr);

  const TQelObjRef back = stack.RestoreTop(doorKey, db);
  ASSERT_FALSE(back.IsNull());
  // Unlike a paste, restoring gives the object its old key back, and with it its old place before
  // the lamp instead of one at the end.
  EXPECT_EQ(back.GetKey(), doorKey);
  EXPECT_EQ(back.Get()->GetInt(fObjectScrollFactorX), 77);
  EXPECT_EQ(Names(Linked(scene, fSceneObjects)), (std::vector<std::string>{"Door", "Lamp"}));
  // This link belongs to an object that was never copied, so restoring has to set it again in the
  // database.
  EXPECT_EQ(outside->GetLink(fActionFixture), back.Get());
  const TQuenvalineObject* action = db.FindObject(openKey);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetParent(), back.Get());
  EXPECT_EQ(action->GetLink(fActionFixture), db.FindObject(lampKey));
  // Deleting the restored tree clears the restored outside link again: it was recorded.
  ASSERT_TRUE(db.RemoveObject(back.Get(), 1, 1));
  EXPECT_EQ(outside->GetLink(fActionFixture), nullptr);

  TQelObjList after = List({lamp});
  stack.GetTopObjects(after);  // the stack is empty again
  // With no entry on the stack the list is left as it was. An entry without objects is different:
  // it empties the list.
  EXPECT_EQ(Names(after), std::vector<std::string>{"Lamp"});
  EXPECT_TRUE(stack.RestoreTop(doorKey, db).IsNull());
}

TEST_F(ClipboardTest, StackDepthsAndTreesAlreadyHeld) {
  TQuenvalineClipboard stack;
  stack.PushTree(TQelObjRef(scene));
  stack.PushTree(TQelObjRef(lamp));  // copied with the scene already: an empty entry
  TQelObjList top = List({outside});
  stack.GetTopObjects(top);
  EXPECT_EQ(top.Count(), 0);
  stack.DropTop();
  // With the empty entry dropped, the scene's tree is on top again.
  stack.GetTopObjects(top);
  EXPECT_EQ(Names(top)[0], "Hall");
  stack.DropTop();
  // Dropping keeps the copies: the scene is still held.
  EXPECT_NE(stack.FindObject(scene->GetKey()), nullptr);
  stack.DropTop();  // on an empty stack: nothing
}

// Reads a line "table id name parentTable parentId field", as a reader of clipboard text would.
class OneObjectService : public TProjectFileService {
public:
  // The result ReadClipboardBuffer gives, set to false to play a reader that fails after it has
  // already added an object.
  bool read = true;
  // Shows whether the reader was asked at all.
  int32_t calls = 0;
  std::unique_ptr<TProjectReader> OpenReader(const wxFileName&) override { return nullptr; }
  std::unique_ptr<TProjectWriter> CreateXmlFileWriter(const wxFileName&) override { return nullptr; }
  std::unique_ptr<TProjectWriter> CreateXmlStringWriter() override { return nullptr; }
  bool WriteBinary(TQuenvaline&, const wxFileName&, EventHandler*, bool, TProjectWriter*) override { return false; }
  // Does not look at the text: each call appends scene 4 and records its parent as pending. The
  // scene has no parent field until the load is finished, which is what the test uses to tell a
  // finished load from an abandoned one.
  bool ReadClipboardBuffer(TQuenvaline& database, const TString&) override {
    ++calls;
    TQuenvalineObject* o = database.FindTable(eScenes)->AppendLoadedObject(4);
    database.AddPendingParent(TObjectKey(1, -1), o->GetKey(), fGameSceneLinks);
    return read;
  }
};

TEST(ClipboardText, ReadTextFinishesTheLoadOnlyWhenTheReaderSucceeds) {
  OneObjectService service;
  // The global service points to a local object, so it has to be uninstalled before the test
  // returns. The checks in between are EXPECTs, which carry on after a failure and so reach that
  // last line; a failing ASSERT would skip it.
  gProjectFileService.Install(&service);
  TQuenvalineClipboard empty;
  EXPECT_FALSE(empty.ReadText(L""));
  // Empty text is turned down before the reader is called.
  EXPECT_EQ(service.calls, 0);

  TQuenvalineClipboard read;
  EXPECT_TRUE(read.ReadText(L"<Clipboard/>"));
  EXPECT_EQ(read.FindObject(TObjectKey(4, eScenes))->GetParentField(), fGameSceneLinks);

  service.read = false;
  TQuenvalineClipboard failed;
  EXPECT_FALSE(failed.ReadText(L"<broken"));
  // The scene added before the failure is still there, but its pending parent was not applied, so
  // the field stays -1.
  EXPECT_EQ(failed.FindObject(TObjectKey(4, eScenes))->GetParentField(), -1);
  gProjectFileService.Install(nullptr);
}

}  // namespace
