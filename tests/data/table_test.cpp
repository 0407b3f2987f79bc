// Tables: object ids and orders, the id and name indexes, removal, moves, writing, active objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/data/fakes.h"
#include "tests/data/testdb.h"

namespace datatest {
namespace {

class TableTest : public ::testing::Test {
protected:
  TTestDatabase db;
  TTable& nodes = *db.FindTable(tNodes);

  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    TQuenvalineObject* object = nullptr;
    for (int32_t i = 0; nodes.GetObjectAt(object, i); ++i) ids.push_back(object->GetKey().objectId);
    return ids;
  }
  std::vector<int32_t> Orders(const std::vector<TQuenvalineObject*>& objects) {
    std::vector<int32_t> orders;
    for (const TQuenvalineObject* object : objects) orders.push_back(object->GetOrder());
    return orders;
  }
};

TEST_F(TableTest, IdsAndOrdersOfNewObjects) {
  for (int32_t i = 0; i < 3; ++i) {
    TQuenvalineObject* object = nodes.CreateObject(nullptr, -1, false, false);
    EXPECT_EQ(object->GetKey(), TObjectKey(i, tNodes));
    EXPECT_EQ(object->GetOrder(), i);
  }
  // Under a parent's list the order follows the highest order there.
  TQuenvalineObject* parent = nodes.CreateObject(nullptr, -1, false, false);
  EXPECT_EQ(nodes.CreateObject(parent, fChildren, false, false)->GetOrder(), 0);
  TQelObjList children;
  parent->GetLinkList(fChildren, kStoredOrder, children);
  children.Get(0)->SetOrder(9);
  nodes.CreateObject(parent, fChildren, false, false)->SetOrder(4);
  EXPECT_EQ(nodes.CreateObject(parent, fChildren, false, false)->GetOrder(), 10);
  EXPECT_EQ(parent->GetListCount(fChildren), 3);
}

// The readers' way in: ids in file order, or out of it after a hand edit; ids in use or out of
// range are refused, and a removed last object's id is free again.
TEST_F(TableTest, LoadedObjectsKeepIdOrderAndRefuseTakenIds) {
  const struct {
    int32_t id;
    bool taken;
  } appends[] = {{3, true}, {7, true}, {7, false}, {3, false}, {5, true}, {0, true},
                 {-1, false}, {TTable::kMaxObjectId + 1, false}, {9, true}, {9, false}};
  std::vector<TQuenvalineObject*> loaded;
  for (const auto& [id, taken] : appends) {
    TQuenvalineObject* object = nodes.AppendLoadedObject(id);
    EXPECT_EQ(object != nullptr, taken) << id;
    if (!object) continue;
    EXPECT_EQ(object->GetOrder(), static_cast<int32_t>(loaded.size()));
    loaded.push_back(object);
  }
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 5, 7, 9}));
  for (TQuenvalineObject* object : loaded) EXPECT_EQ(nodes.FindObject(object->GetKey()), object);
  ASSERT_TRUE(nodes.RemoveObject(loaded.back(), true));
  EXPECT_NE(nodes.AppendLoadedObject(9), nullptr);
  EXPECT_EQ(nodes.AppendLoadedObject(7), nullptr);
}

TEST_F(TableTest, CreateWithIdAppendsInsertsOrRefuses) {
  for (int32_t i : {0, 1, 2, 3, 4, 6, 7, 8, 9}) ASSERT_NE(nodes.CreateObjectWithId(TObjectKey(i, tNodes), i), nullptr);
  nodes.SetNextId(10);
  ASSERT_TRUE(nodes.CreateObjectWithId(TObjectKey(50, tNodes), 0));
  EXPECT_EQ(nodes.GetNextId(), 51);
  ASSERT_TRUE(nodes.CreateObjectWithId(TObjectKey(5, tNodes), 0));
  EXPECT_EQ(nodes.GetNextId(), 51);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 50}));
  for (int32_t id : Ids()) EXPECT_EQ(nodes.FindObject(TObjectKey(id, tNodes))->GetKey().objectId, id);
  EXPECT_FALSE(nodes.CreateObjectWithId(TObjectKey(5, tNodes), 0));
  EXPECT_FALSE(nodes.CreateObjectWithId(TObjectKey(-1, tNodes), 0));
  EXPECT_EQ(nodes.GetCount(), 11);
}

TEST_F(TableTest, RemovalKeepsTheIndexRight) {
  std::vector<TQelObjRef> made;
  for (int32_t i = 0; i < 5; ++i) made.emplace_back(nodes.CreateObject(nullptr, -1, false, false));
  EXPECT_TRUE(nodes.RemoveObject(made[2].Get(), true));
  EXPECT_FALSE(nodes.RemoveObject(made[2].Get(), true));
  EXPECT_EQ(nodes.FindObject(TObjectKey(2, tNodes)), nullptr);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 3, 4}));
  TQuenvalineObject* at = nullptr;
  ASSERT_TRUE(nodes.GetObjectAt(at, 2));
  EXPECT_EQ(at, made[3].Get());
  EXPECT_EQ(nodes.FindObject(TObjectKey(4, tNodes)), made[4].Get());
  // A creation after removals goes on from the counter.
  EXPECT_EQ(nodes.CreateObject(nullptr, -1, false, false)->GetKey().objectId, 5);
  EXPECT_FALSE(nodes.GetObjectAt(at, 5));
  EXPECT_FALSE(nodes.GetObjectAt(at, -1));
  // Removing the last object after the one before it leaves no hole at the end.
  TQelObjRef last = TQelObjRef(nodes.FindObject(TObjectKey(5, tNodes)));
  EXPECT_TRUE(nodes.RemoveObject(made[4].Get(), true));
  EXPECT_TRUE(nodes.RemoveObject(last.Get(), true));
  EXPECT_EQ(nodes.GetCount(), 3);
  EXPECT_EQ(nodes.CreateObject(nullptr, -1, false, false)->GetKey().objectId, 6);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 3, 6}));
}

TEST_F(TableTest, WrappedCounterSkipsIdsInUse) {
  nodes.CreateObject(nullptr, -1, false, false);  // 0
  nodes.CreateObject(nullptr, -1, false, false);  // 1
  nodes.SetNextId(TTable::kMaxObjectId);
  EXPECT_EQ(nodes.CreateObject(nullptr, -1, false, false)->GetKey().objectId, TTable::kMaxObjectId);
  EXPECT_LT(nodes.GetNextId(), 0);
  TQuenvalineObject* wrapped = nodes.CreateObject(nullptr, -1, false, false);
  EXPECT_EQ(wrapped->GetKey().objectId, 2);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, TTable::kMaxObjectId}));
  EXPECT_EQ(nodes.FindObject(TObjectKey(2, tNodes)), wrapped);
  // Duplicates draw from the same counter.
  nodes.SetNextId(0);
  EXPECT_EQ(nodes.DuplicateObject(wrapped, TObjectKey(), -1)->GetKey().objectId, 3);
}

// Far ids first, then enough near ones that the index grows past them, then insertions and
// removals that move positions: every id still finds its own object. Removals leave holes, and
// with holes a missing index entry is not covered up by the search of the list.
TEST_F(TableTest, IndexFindsEveryIdAsItGrowsPastFarIds) {
  std::vector<int32_t> ids = {TTable::kMaxObjectId, 6000, 20000};
  auto expectAllFound = [&](const char* when) {
    EXPECT_EQ(nodes.GetCount(), static_cast<int32_t>(ids.size())) << when;
    for (int32_t id : ids) {
      const TQuenvalineObject* found = nodes.FindObject(TObjectKey(id, tNodes));
      ASSERT_NE(found, nullptr) << when << " " << id;
      EXPECT_EQ(found->GetKey().objectId, id) << when;
    }
  };
  for (int32_t id : ids) ASSERT_TRUE(nodes.CreateObjectWithId(TObjectKey(id, tNodes), 0));
  nodes.SetNextId(0);
  for (int32_t i = 0; i < 9000; ++i) ids.push_back(nodes.CreateObject(nullptr, -1, false, false)->GetKey().objectId);
  ASSERT_TRUE(nodes.CreateObjectWithId(TObjectKey(15000, tNodes), 0));  // between two far ids
  ids.push_back(15000);
  for (int32_t id : {100, 6000, 8999}) {
    ASSERT_TRUE(nodes.RemoveObject(nodes.FindObject(TObjectKey(id, tNodes)), true));
    std::erase(ids, id);
  }
  expectAllFound("with holes");
  for (int32_t id : {100, 6000, 8999, 9001, 5000000})
    EXPECT_EQ(nodes.FindObject(TObjectKey(id, tNodes)), nullptr) << id;
  ASSERT_TRUE(nodes.CreateObjectWithId(TObjectKey(9500, tNodes), 0));  // drops the holes first
  ids.push_back(9500);
  expectAllFound("after compaction");
}

TEST_F(TableTest, NameLookups) {
  TQuenvalineObject* a = db.New(tNodes);
  TQuenvalineObject* b = db.New(tNodes);
  TQuenvalineObject* c = db.New(tNodes);
  a->SetName("twin");
  b->SetName("twin");
  c->SetName("solo");
  TQelObjRef found;
  ASSERT_TRUE(nodes.GetObjectByName(L"twin", found));
  EXPECT_TRUE(found.Get() == a || found.Get() == b);
  EXPECT_FALSE(nodes.GetObjectByName(L"Twin", found));
  // After the list is built: a rename moves the entry, a new object waits in the pending list.
  b->SetName("other");
  ASSERT_TRUE(nodes.GetObjectByName(L"twin", found));
  EXPECT_EQ(found.Get(), a);
  ASSERT_TRUE(nodes.GetObjectByName(L"other", found));
  EXPECT_EQ(found.Get(), b);
  TQuenvalineObject* d = db.New(tNodes);
  d->SetName("late");
  ASSERT_TRUE(nodes.GetObjectByName(L"late", found));
  EXPECT_EQ(found.Get(), d);
  // A removed object is not found by name.
  TQelObjRef(c).DeleteObject();
  EXPECT_FALSE(nodes.GetObjectByName(L"solo", found));
  ASSERT_TRUE(nodes.GetObjectByName(L"late", found));
}

// Random creations, renames, removals and look-ups against a plain map of the living objects:
// the index must follow every change, including objects that go while still pending and
// names that clash, differ only in case or have a NUL inside.
TEST_F(TableTest, NameIndexFollowsEveryChange) {
  const char* const names[] = {"a", "b", "B", "door", "Door", "", "key", "a\0x"};
  const auto nameOf = [&](size_t i) { return i == 7 ? TCharString("a\0x", "a\0x" + 3) : TCharString(names[i]); };
  std::vector<TQuenvalineObject*> living;
  std::mt19937 random(11);
  TQelObjRef found;
  ASSERT_FALSE(nodes.GetObjectByName(L"a", found));  // builds the index while empty
  for (int step = 0; step < 3000; ++step) {
    const uint32_t what = random() % 10;
    if (what < 4 || living.empty()) {
      TQuenvalineObject* object = db.New(tNodes);
      object->SetName(nameOf(random() % 8));
      living.push_back(object);
    } else if (what < 6) {
      living[random() % living.size()]->SetName(nameOf(random() % 8));
    } else if (what < 8) {
      const size_t at = random() % living.size();
      TQelObjRef(living[at]).DeleteObject();
      living.erase(living.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      const size_t name = random() % 7;  // the NUL name is found as "a"
      const TCharString wanted(names[name]);
      const bool exists = std::any_of(living.begin(), living.end(),
                                      [&](const TQuenvalineObject* o) { return o->GetName().Compare(wanted) == 0; });
      found = TQelObjRef();
      ASSERT_EQ(nodes.GetObjectByName(FromUTF8(names[name]), found), exists) << step << " " << names[name];
      if (exists) {
        EXPECT_EQ(found.Get()->GetName().Compare(wanted), 0);
        EXPECT_NE(std::find(living.begin(), living.end(), found.Get()), living.end());
      }
    }
  }
}

// Creations under two parents mixed with moves, orders set by hand, removals and lists cleared:
// each new child's order is one past the highest its list holds, as a walk over the list finds.
TEST_F(TableTest, NewChildOrderFollowsTheList) {
  TQuenvalineObject* parents[] = {db.New(tNodes), db.New(tNodes)};
  std::mt19937 random(8);
  for (int step = 0; step < 3000; ++step) {
    TQuenvalineObject* parent = parents[random() % 2 == 0 ? 0 : (random() % 8 == 0)];
    TQelObjList children;
    parent->GetLinkList(fChildren, kStoredOrder, children);
    const uint32_t what = random() % 12;
    if (what < 6 || children.IsEmpty()) {
      const int32_t expected = parent->GetMaxLinkedOrder(fChildren) + 1;
      TQuenvalineObject* child = nodes.CreateObject(parent, fChildren, false, false);
      ASSERT_EQ(child->GetOrder(), expected) << step;
      continue;
    }
    TQuenvalineObject* some = children.Get(static_cast<int32_t>(random() % children.Count()));
    switch (what) {
      case 6: nodes.MoveToBack(some); break;
      case 7: nodes.MoveToFront(some); break;
      case 8: some->SetOrder(static_cast<int32_t>(random() % 5000)); break;
      case 9: TQelObjRef(some).DeleteObject(); break;
      case 10: parent->RemoveLink(fChildren, some->GetKey(), false, true); break;
      default:
        if (random() % 10 == 0) parent->ClearLinkList(fChildren);
        break;
    }
  }
}

TEST_F(TableTest, MovesAmongSiblings) {
  struct Case {
    TMoveDirection direction;
    int32_t which;
    bool moved;
    std::vector<int32_t> orders;
  };
  const Case cases[] = {
      {kMoveToTop, 2, true, {2, 3, 1, 4}},
      {kMoveToBottom, 1, true, {1, 4, 2, 3}},
      {kMoveUp, 1, true, {2, 1, 3, 4}},
      {kMoveDown, 1, true, {1, 3, 2, 4}},
      {kMoveUp, 0, false, {1, 2, 3, 4}},  // the first cannot go up
      {kMoveToTop, 0, false, {1, 2, 3, 4}},
      {kMoveDown, 3, false, {1, 2, 3, 4}},  // the last cannot go down
      {kMoveToBottom, 3, false, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TTestDatabase fresh;
    TQuenvalineObject* parent = fresh.New(tNodes);
    std::vector<TQuenvalineObject*> kids;
    for (int32_t i = 0; i < 4; ++i) kids.push_back(fresh.New(tNodes, parent));
    for (int32_t i = 0; i < 4; ++i) kids[i]->SetOrder(i + 1);
    EXPECT_EQ(fresh.MoveObject(TQelObjRef(kids[c.which]), c.direction), c.moved) << c.direction << c.which;
    EXPECT_EQ(Orders(kids), c.orders) << c.direction << c.which;
  }
}

TEST_F(TableTest, MovingBetweenEqualOrdersIsNoMove) {
  TQuenvalineObject* parent = db.New(tNodes);
  TQuenvalineObject* a = db.New(tNodes, parent);
  TQuenvalineObject* b = db.New(tNodes, parent);
  a->SetOrder(3);
  b->SetOrder(3);
  TLogRecorder log;
  EXPECT_FALSE(nodes.MoveDown(a));
  EXPECT_TRUE(log.Has("Object order is identical. Moving will not have any effect."));
  EXPECT_FALSE(nodes.MoveToFront(b));
  EXPECT_EQ(Orders({a, b}), (std::vector<int32_t>{3, 3}));
  EXPECT_FALSE(db.MoveObject(TQelObjRef(parent), kMoveUp));  // child of the game object, the only one
  EXPECT_FALSE(db.MoveObject(TQelObjRef(db.GetGameObject()), kMoveUp));
}

TEST_F(TableTest, WriteSkipsTemporaryObjectsAndTablesOfTheOtherSide) {
  db.New(tNodes);
  db.New(tNodes)->SetTemporary(true);
  TRecordingWriter writer;
  EXPECT_TRUE(nodes.Write(writer, false, 200));
  EXPECT_EQ(writer.calls[0], "StartElement(42)");
  EXPECT_EQ(writer.calls[1], "IntAttribute(18,2)");  // newId
  EXPECT_EQ(writer.calls[2], "IntAttribute(52,-1)");
  EXPECT_EQ(writer.calls[3], "IntAttribute(19,0)");
  size_t objects = 0;
  for (const std::string& call : writer.calls) objects += call == "StartElement(43)";
  EXPECT_EQ(objects, 1u);
  EXPECT_EQ(writer.calls.back(), "EndElement");
  TRecordingWriter other;
  db.FindTable(tRuns)->CreateObject(nullptr, -1, false, false);
  EXPECT_TRUE(db.FindTable(tRuns)->Write(other, false, 200));
  EXPECT_TRUE(other.calls.empty());
}

TEST_F(TableTest, ActiveObjects) {
  TQuenvalineObject* data = db.New(tNodes);
  TQelObjRef run = db.CreateActiveObject(tRuns, TQelObjRef(data));
  ASSERT_FALSE(run.IsNull());
  EXPECT_EQ(db.GetActiveObject(tRuns, data->GetKey()), run);
  EXPECT_TRUE(db.GetActiveObject(tRuns, TObjectKey(77, tNodes)).IsNull());
  TLogRecorder log;
  EXPECT_TRUE(db.GetActiveObject(tNodes, data->GetKey()).IsNull());
  EXPECT_TRUE(log.Has("does not store active objects"));
  EXPECT_FALSE(db.CreateActiveObject(tNodes, TQelObjRef(data)).IsNull());
  // A link marked any names the any object, whose key only it answers to.
  TQuenvalineObject* anyHolder = db.New(tRuns);
  anyHolder->SetLinkAny(fData, false);
  EXPECT_EQ(db.GetActiveObject(tRuns, db.GetAnyObject()->GetKey()).Get(), anyHolder);
  EXPECT_TRUE(db.GetActiveObject(tRuns, TObjectKey(-5, tNodes)).IsNull());
  EXPECT_EQ(db.GetActiveObject(tRuns, data->GetKey()), run);
}

// Random active-object links made, changed and dropped, holders and data objects deleted, in the
// editor and in the player (which keeps no back links): the answer is always the first holder
// in id order whose link resolves to the data object, as a walk over the table finds it.
TEST_F(TableTest, ActiveObjectIsTheFirstHolderInIdOrder) {
  struct TModeGuard {
    ~TModeGuard() { SetRuntimeMode(false); }
  } guard;
  for (const bool runtime : {false, true}) {
    SetRuntimeMode(runtime);
    TTable& runs = *db.FindTable(tRuns);
    std::vector<TQuenvalineObject*> data, holders;
    for (int i = 0; i < 6; ++i) data.push_back(db.New(tNodes));
    const auto walk = [&](const TObjectKey& key) -> TQuenvalineObject* {
      TQuenvalineObject* object = nullptr;
      for (int32_t i = 0; runs.GetObjectAt(object, i); ++i)
        if (const TQuenvalineObject* target = object->GetLink(fData); target && target->GetKey() == key) return object;
      return nullptr;
    };
    std::mt19937 random(runtime ? 3 : 4);
    for (int step = 0; step < 1500; ++step) {
      const uint32_t what = random() % 8;
      TQuenvalineObject* some = data[random() % data.size()];
      if (what < 3 || holders.empty()) {
        holders.push_back(db.CreateActiveObject(tRuns, TQelObjRef(some)).Get());
      } else if (what < 5) {
        holders[random() % holders.size()]->SetLink(fData, some->GetKey(), false);
      } else if (what == 5) {
        holders[random() % holders.size()]->SetLink(fData, TObjectKey(), false);
      } else if (what == 6) {
        const size_t at = random() % holders.size();
        TQelObjRef(holders[at]).DeleteObject();
        holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (data.size() > 3) {
        // Links to a deleted object stay behind but no longer resolve.
        const size_t at = random() % data.size();
        TQelObjRef(data[at]).DeleteObject();
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(at));
      }
      for (const TQuenvalineObject* object : data)
        ASSERT_EQ(runs.GetActiveObject(object->GetKey()), walk(object->GetKey())) << runtime << " " << step;
    }
    ASSERT_EQ(runs.GetActiveObject(TObjectKey(999, tNodes)), nullptr);
    runs.Clear();
    for (TQuenvalineObject* object : data) EXPECT_EQ(runs.GetActiveObject(object->GetKey()), nullptr);
  }
}

}  // namespace
}  // namespace datatest
