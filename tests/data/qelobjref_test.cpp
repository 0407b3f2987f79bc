// Object keys, counted handles and object lists, and a threaded soak of their reference counts.
#include "data/qelobjref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "data/xmlnames.h"
#include "tests/data/fixturedb.h"

namespace datatest {
namespace {

TEST(ObjectKey, PackAndUnpack) {
  const struct {
    TObjectKey key;
    int64_t packed;
  } cases[] = {{{5, -1}, 767}, {{5, 3}, 643}, {{0, 0}, 0}, {{8388607, 43}, 8388607LL * 128 + 43},
               {{-1, -1}, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.Pack(), c.packed) << c.key.objectId << "," << c.key.tableId;
    EXPECT_EQ(TObjectKey::Unpack(c.packed), c.key) << c.packed;
  }
  EXPECT_EQ(TObjectKey(5, 255).Pack(), 767);  // a low byte of 0xFF packs as the game's table
  EXPECT_NE(TObjectKey(1, 2), TObjectKey(1, 3));
}

class HandleTest : public ::testing::Test {
protected:
  HandleTest() { RegisterBuiltinXMLNames(); }
  TFixtureDatabase db;
};

TEST_F(HandleTest, DeletedObjectReadsAsNull) {
  TQelObjRef handle(db.Create(0));
  handle.SetInt(kInt, 5, smAlways);
  TQelObjRef survivor = handle;
  handle.DeleteObject();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(survivor.IsNull());
  EXPECT_NE(survivor.Get(), nullptr);
  EXPECT_EQ(survivor.GetKey(), TObjectKey());
  EXPECT_EQ(survivor.GetInt(kInt), -1);
  EXPECT_EQ(survivor.GetFloat(kFloat), 0.0f);
  EXPECT_TRUE(survivor.Get()->GetLinkValue(kLink).IsAny());
  EXPECT_FALSE(survivor.SetInt(kInt, 1, smAlways));
  EXPECT_FALSE(survivor.SetName(TCharString("x")));
  EXPECT_EQ(db.Count(0), 0u);
}

TEST_F(HandleTest, NullHandlesGiveDefaults) {
  TQelObjRef none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(none.IsAny());
  EXPECT_EQ(none.GetKey(), TObjectKey());
  EXPECT_EQ(none.GetInt(kInt), -1);
  EXPECT_EQ(none.GetFieldLinkTable(kInt), -2);
  EXPECT_EQ(none.GetOrder(), -1);
  EXPECT_FALSE(none.GetName().IsSet());
  EXPECT_EQ(none.GetStamp(), -1);
  EXPECT_TRUE(none.GetLink(kLink).IsNull());
  std::vector<int32_t> ints = {4};
  EXPECT_EQ(none.GetIntList(kIntList, ints), 0);
  EXPECT_EQ(ints.size(), 1u);  // left as it was
  EXPECT_FALSE(none.SetLink(kLink, TQelObjRef(), false));
  TQelObjRef out(db.Create(0));
  EXPECT_FALSE(none.FindLinkedByName(L"x", kLinks, out));
  EXPECT_FALSE(out.IsNull());
}

TEST_F(HandleTest, Equality) {
  TQuenvalineObject* nullObject = CreateQuenvalineObject(-1, -1, -1, &db, &db.Group(1));
  TQelObjRef none, none2, onNull(nullObject), any1(db.GetAnyObject()), any2(db.GetAnyObject());
  TQelObjRef a(db.Create(0)), b(db.Create(0)), a2(a.Get());
  EXPECT_TRUE(none == none2);
  EXPECT_FALSE(none == onNull);      // the handle form: one pointer is null
  EXPECT_TRUE(none == nullObject);   // the pointer form: an object with id -1
  EXPECT_TRUE(any1 == any2);
  EXPECT_FALSE(any1 == onNull);
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == none);
  EXPECT_TRUE(a == a.Get());
  ReleaseObject(nullObject);
}

TEST_F(HandleTest, SelfAssignmentAndSetKeepTheObject) {
  TQuenvalineObject* object = db.Create(0);
  TQelObjRef handle(object);
  db.RemoveObjectTree(object, 1);  // only the handle holds it now
  TQelObjRef& same = handle;
  handle = same;
  handle.Set(handle.Get());
  EXPECT_EQ(handle.GetKey(), TObjectKey(0, 0));  // still alive (ASan would catch a free)
  TQuenvalineObject* extra = handle.GetRetained();
  handle.Release();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(extra->GetKey(), TObjectKey(0, 0));
  ReleaseObject(extra);
}

TEST_F(HandleTest, ListsHoldOneReferencePerElement) {
  TQuenvalineObject* a = db.Create(0);
  TQuenvalineObject* b = db.Create(0);
  TQelObjList list;
  list.PushBack(TQelObjRef(), false);
  EXPECT_TRUE(list.IsEmpty());
  list.PushBack(TQelObjRef(), true);
  list.PushBack(a);
  list.PushBack(nullptr);
  list.Insert(0, b);
  list.Insert(1, TQelObjRef(a), false);
  ASSERT_EQ(list.Count(), 4);  // b, a, null, a
  EXPECT_EQ(list.Get(0), b);
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_THROW(list.at(-1), std::out_of_range);
  EXPECT_THROW(list.at(4), std::out_of_range);
  EXPECT_EQ(list.at(3), a);
  EXPECT_EQ(*list.Last(), a);
  std::vector<TQuenvalineObject*> backwards(list.rbegin(), list.rend());
  EXPECT_EQ(backwards.front(), a);
  EXPECT_EQ(backwards.back(), b);

  TQelObjList copy;
  copy.Assign(list);
  list.Erase(0);
  list.PopBack();
  EXPECT_EQ(list.Count(), 2);
  // Every table reference goes; the lists alone keep a and b alive.
  db.RemoveObjectTree(a, 1);
  db.RemoveObjectTree(b, 1);
  EXPECT_EQ(copy.Get(0)->GetKey(), b->GetKey());
  list.Clear();
  EXPECT_EQ(copy.Count(), 4);
  copy.Sort(ObjectIdLess);
  EXPECT_EQ(copy.Get(0), a);
  EXPECT_EQ(copy.Get(3), nullptr);  // null elements sort last
}

// Objects are created, linked, copied and deleted on the database's thread while other threads
// copy and drop handles on them; every object must be freed, on whichever thread lets it go.
TEST_F(HandleTest, SoakOfThreadedHandleCopies) {
  // Counts the script references given up.
  struct TCounter final : TScriptObserverHooks {
    std::atomic<int> freed{0};
    void Incref(TEventHandlerInterface*) override {}
    void Deref(TEventHandlerInterface*) override { freed.fetch_add(1, std::memory_order_relaxed); }
    void CallGuarded(TEventHandlerInterface*, int, TQuenvalineObject*) override {}
  } hooks;
  std::atomic<int>& freed = hooks.freed;
  gScriptObserverHooks.Install(&hooks);
  struct : TEventHandlerInterface {
    void OnFieldChanged(int, TQuenvalineObject*) override {}
  } observer;

  constexpr int kBatches = 100, kPerBatch = 1000, kThreads = 4;
  int created = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    std::vector<TQelObjRef> shared;
    TQuenvalineObject* previous = nullptr;
    for (int i = 0; i < kPerBatch; ++i, ++created) {
      // Every fourth object is owned by the one before it; the rest stand alone.
      const bool child = previous && i % 4 == 3;
      TQuenvalineObject* object = child ? db.Create(0, previous, kChildren) : db.Create(0);
      object->AddEventHandler(&observer, true);
      object->SetInt(kInt, i, smAlways);
      if (previous) {
        object->SetLink(kLink, previous->GetKey(), false);
        object->SetLink(kLinks, previous->GetKey(), false);
        object->CopyFrom(*previous, false, nullptr);
      }
      if (!child) shared.emplace_back(object);
      previous = object;
    }
    std::latch copied(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&shared, &copied] {
        std::vector<TQelObjRef> mine = shared;
        copied.count_down();
        for (int round = 0; round < 3; ++round) {
          std::vector<TQelObjRef> again = mine;
          TQelObjList list;
          for (const TQelObjRef& handle : again) list.PushBack(handle, false);
        }
      });
    }
    copied.wait();
    for (TQelObjRef& handle : shared) {
      TQelObjRef doomed = handle;
      doomed.DeleteObject();
    }
    shared.clear();
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(db.Count(0), 0u);
    EXPECT_TRUE(db.backLinks.empty());
  }
  gScriptObserverHooks.Install(nullptr);
  EXPECT_EQ(freed.load(), created);
}

}  // namespace
}  // namespace datatest
