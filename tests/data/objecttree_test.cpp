// Object trees: copies, duplicates with remapped links, and deleting whole trees.
#include <gtest/gtest.h>

#include <vector>

#include "tests/data/testdb.h"

namespace datatest {
namespace {

class TreeTest : public ::testing::Test {
protected:
  // The mode is set by a free function and isn't tied to a database, so without the reset the
  // delete test would leave runtime mode on for the next test.
  void TearDown() override { SetRuntimeMode(false); }
  // Gives the orders in stored sequence, unsorted, so a test can check both positions and numbers.
  std::vector<int32_t> ChildOrders(const TQuenvalineObject* parent) {
    TQelObjList children;
    parent->GetLinkList(fChildren, kStoredOrder, children);
    std::vector<int32_t> orders;
    for (const TQuenvalineObject* child : children) orders.push_back(child->GetOrder());
    return orders;
  }
  TTestDatabase db;
};

TEST_F(TreeTest, CopyKeepsOrdersBelowTheRootAndAppendsTheRoot) {
  TQuenvalineObject* target = db.New(tNodes);
  db.New(tNodes, target)->SetOrder(7);
  TQuenvalineObject* root = db.New(tNodes);
  root->SetName("root");
  root->SetInt(fInt, 3, 0);
  for (int32_t order : {5, 2, 8}) db.New(tNodes, root)->SetOrder(order);
  TQelObjRef copy = db.CopyObject(TQelObjRef(root), TQelObjRef(target), fChildren);
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(copy.GetOrder(), 8);  // after the 7 already there
  EXPECT_EQ(copy.GetInt(fInt), 3);
  EXPECT_EQ(copy.GetName().Compare("root"), 0);
  EXPECT_EQ(ChildOrders(copy.Get()), (std::vector<int32_t>{5, 2, 8}));
  EXPECT_EQ(ChildOrders(target), (std::vector<int32_t>{7, 8}));
  EXPECT_TRUE(db.CopyObject(TQelObjRef(root), TQelObjRef(), fChildren).IsNull());
  // Under its own source the copy is not copied again.
  const int32_t before = db.GetTableObjectCount(tNodes);
  // Four new objects are expected: the copy of root and those of its children 5, 2 and 8.
  ASSERT_FALSE(db.CopyObject(TQelObjRef(root), TQelObjRef(root), fChildren).IsNull());
  EXPECT_EQ(db.GetTableObjectCount(tNodes), before + 4);
}

TEST_F(TreeTest, DuplicatesPointAtDuplicatesAndKeepOutsideLinks) {
  TQuenvalineObject* outside = db.New(tLeaves);
  TQuenvalineObject* p = db.New(tNodes);
  TQuenvalineObject* c = db.New(tNodes, p);
  c->SetLink(fLink, p->GetKey(), false);
  c->SetLink(fLinks, outside->GetKey(), false);
  TQuenvalineObject* newParent = db.New(tNodes);
  TQuenvalineObject* lone = db.New(tNodes, newParent);
  lone->SetOrder(6);

  // Duplicating takes two phases: DuplicateObject makes the objects, and one RemapDuplicatedLinks
  // afterwards turns links between sources into links between their duplicates. It has to come
  // last, since c links to p and both duplicates must exist by then.
  db.MarkTableSizes();
  TQelObjRef p2 = db.DuplicateObject(TQelObjRef(p), newParent->GetKey(), fChildren);
  // No parent is given, but p was duplicated just before, so this one ends up under p2 instead of
  // p.
  TQelObjRef c2 = db.DuplicateObject(TQelObjRef(c), TObjectKey(), -1);
  // A root without a new parent goes under its source's parent, with the source's order.
  TQelObjRef twin = db.DuplicateObject(TQelObjRef(lone), TObjectKey(), -1);
  db.RemapDuplicatedLinks(false);

  EXPECT_EQ(p2.GetOrder(), 7);
  // p2 is appended after the existing 6 and gets 7, while twin is put last in the list but keeps
  // its source's 6.
  EXPECT_EQ(ChildOrders(newParent), (std::vector<int32_t>{6, 7, 6}));
  EXPECT_EQ(twin.Get()->GetParentKey(), newParent->GetKey());
  EXPECT_EQ(p2.Get()->GetParentKey(), newParent->GetKey());
  EXPECT_TRUE(newParent->HasLinkTo(fChildren, *p2.Get()));
  EXPECT_TRUE(p2.Get()->HasLinkTo(fChildren, *c2.Get()));
  EXPECT_FALSE(p2.Get()->HasLinkTo(fChildren, *c));
  EXPECT_EQ(c2.Get()->GetParentKey(), p2.GetKey());
  EXPECT_EQ(c2.Get()->GetLink(fLink), p2.Get());
  EXPECT_TRUE(c2.Get()->HasLinkTo(fLinks, *outside));
  EXPECT_EQ(db.LookupDuplicate(p->GetKey()), TObjectKey());  // the pairs are gone
  // The source keeps its own links, and back links follow the duplicates.
  EXPECT_EQ(c->GetLink(fLink), p);
  std::vector<TBackLink> toP2;
  db.GetBackLinks(p2.GetKey(), toP2);
  // One record, for the plain fLink. The parent link between the two leaves no back link.
  EXPECT_EQ(toP2, (std::vector<TBackLink>{{c2.GetKey(), p2.GetKey(), fLink}}));
}

TEST_F(TreeTest, DeletingATreeRemovesItAndClearsLinksToIt) {
  // With runtime mode off, links to deleted objects are cleared; with it on they stay and keep the
  // old keys, which lookups no longer find.
  for (bool runtime : {false, true}) {
    SetRuntimeMode(runtime);
    TTestDatabase local;
    TQuenvalineObject* scene = local.New(tNodes);
    TQuenvalineObject* middle = local.New(tNodes, scene);
    TQuenvalineObject* deep = local.New(tLeaves, middle, fChildren);
    TQuenvalineObject* single = local.New(tNodes, scene, fOwned);
    TQuenvalineObject* outside = local.New(tNodes);
    outside->SetLink(fLink, deep->GetKey(), false);
    outside->SetLink(fLinks, single->GetKey(), false);
    // This entry points at a survivor, so 1 of the 2 entries is left with runtime mode off and
    // both are left with it on.
    outside->SetLink(fLinks, outside->GetKey(), false);
    // Keys are copied first because the pointers mustn't be used once the tree is gone.
    const std::vector<TObjectKey> keys{scene->GetKey(), middle->GetKey(), deep->GetKey(), single->GetKey()};
    EXPECT_TRUE(local.RemoveObject(scene, 0, 1));
    for (const TObjectKey& key : keys) EXPECT_EQ(local.FindObject(key), nullptr);
    EXPECT_EQ(local.GetTableObjectCount(tNodes), 1);
    EXPECT_EQ(local.GetTableObjectCount(tLeaves), 0);
    EXPECT_EQ(local.GetGameObject()->GetListCount(fChildren), 1);
    EXPECT_EQ(outside->GetLinkValue(fLink).GetKey().IsEmpty(), !runtime) << runtime;
    EXPECT_EQ(outside->GetListCount(fLinks), runtime ? 2 : 1) << runtime;
  }
  EXPECT_FALSE(db.RemoveObject(db.GetGameObject(), 0, 1));
  EXPECT_FALSE(db.RemoveObject(nullptr, 0, 1));
}

TEST_F(TreeTest, ReplacingAnOwnedLinkDeletesTheOldChild) {
  TQuenvalineObject* owner = db.New(tNodes);
  TQuenvalineObject* child = db.New(tNodes, owner, fOwned);
  // The old child has a child of its own, so clearing the link removes two objects.
  db.New(tNodes, child);
  const int32_t before = db.GetTableObjectCount(tNodes);
  owner->ClearLink(fOwned, false);
  EXPECT_EQ(db.GetTableObjectCount(tNodes), before - 2);
}

}  // namespace
}  // namespace datatest
