// Link fields of data objects: writes, back-link records, owned children, lists and redirects.
#include <gtest/gtest.h>

#include <vector>

#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "data/xmlnames.h"
#include "tests/data/fixturedb.h"

namespace datatest {
namespace {

// Keeps the calls in order with the object passed, which for a single link is the former target.
// The pointers aren't held, so a test that compares one with a removed object needs a handle on
// that object.
class TRecorder : public TEventHandlerInterface {
public:
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override { calls.push_back({fieldId, object}); }
  std::vector<std::pair<int, TQuenvalineObject*>> calls;
};

class LinkTest : public ::testing::Test {
protected:
  LinkTest() { RegisterBuiltinXMLNames(); }
  std::vector<TBackLink> LinksTo(const TQuenvalineObject* target) {
    std::vector<TBackLink> out;
    db.GetBackLinks(target->GetKey(), out);
    return out;
  }

  // Declared before the three objects because members are initialised in this order and their
  // initialisers call db. The constructor body, which registers the XML names, runs after them.
  TFixtureDatabase db;
  TQuenvalineObject* holder = db.Create(0);
  TQuenvalineObject* x = db.Create(0);
  TQuenvalineObject* y = db.Create(0);
};

TEST_F(LinkTest, SingleLinksKeepBackLinksAndTellTheOldTarget) {
  TRecorder recorder;
  holder->AddEventHandler(&recorder, false);
  EXPECT_TRUE(holder->SetLink(kLink, x->GetKey(), true));
  EXPECT_EQ(holder->GetLink(kLink), x);
  EXPECT_EQ(LinksTo(x), (std::vector<TBackLink>{{holder->GetKey(), x->GetKey(), kLink}}));

  EXPECT_TRUE(holder->SetLink(kLink, x->GetKey(), true));  // the same link: nothing happens
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].second, nullptr);  // it was empty before

  EXPECT_TRUE(holder->SetLink(kLink, y->GetKey(), true));
  EXPECT_TRUE(LinksTo(x).empty());
  EXPECT_EQ(LinksTo(y).size(), 1u);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[1].second, x);

  EXPECT_TRUE(holder->ClearLink(kLink, true));
  EXPECT_EQ(holder->GetLink(kLink), nullptr);
  EXPECT_TRUE(db.backLinks.empty());

  EXPECT_TRUE(holder->SetLinkAny(kLink, false));
  EXPECT_EQ(holder->GetLink(kLink), db.GetAnyObject());
  EXPECT_TRUE(holder->GetLinkValue(kLink).IsAny());
  EXPECT_FALSE(holder->SetLinkAny(kLinks, false));  // lists have no any link
  EXPECT_FALSE(holder->SetLink(kInt, x->GetKey(), false));
}

TEST_F(LinkTest, ReplacingAnOwningLinkRemovesTheChildAndNotifiesTwice) {
  TQuenvalineObject* child = db.Create(0, holder, kOwned);
  TQelObjRef hold(child);
  EXPECT_EQ(holder->GetLinkValue(kOwned).GetKey(), child->GetKey());
  EXPECT_TRUE(holder->GetLinkValue(kOwned).IsParentLink());
  const TObjectKey childKey = child->GetKey();
  TRecorder recorder;
  holder->AddEventHandler(&recorder, false);
  // Writing an owning field does more than redirect it: the old child leaves the database, with
  // one call before that and one after.
  EXPECT_TRUE(holder->SetLink(kOwned, x->GetKey(), true));
  EXPECT_EQ(db.FindObject(childKey), nullptr);
  ASSERT_EQ(recorder.calls.size(), 2u);
  // The handle keeps the removed child alive; the first call came while it was still found.
  EXPECT_EQ(recorder.calls[0].second, child);
  EXPECT_EQ(recorder.calls[1].second, nullptr);  // told after the child had left the database
  EXPECT_EQ(holder->GetLink(kOwned), x);
}

TEST_F(LinkTest, LinkListsRefuseEmptyKeysButComponentLinks) {
  EXPECT_FALSE(holder->SetLink(kLinks, TObjectKey(), false));
  EXPECT_EQ(holder->GetListCount(kLinks), 0);
  // A component list stores the empty key as an entry of its own, where an ordinary list refuses
  // it and stays as it was.
  EXPECT_TRUE(holder->SetLink(fComponentLinks, TObjectKey(), false));
  EXPECT_EQ(holder->GetListCount(fComponentLinks), 1);

  holder->SetLink(kLinks, x->GetKey(), false);
  holder->SetLink(kLinks, y->GetKey(), false);
  holder->SetLink(kLinks, x->GetKey(), false);
  EXPECT_TRUE(holder->RemoveLink(kLinks, x->GetKey(), false, true));
  TQelObjList list;
  EXPECT_TRUE(holder->GetLinkList(kLinks, kStoredOrder, list));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), y);  // only the first of the two was removed
  EXPECT_EQ(list.Get(1), x);
  EXPECT_FALSE(holder->RemoveLink(kLinks, TObjectKey(7, 0), false, true));
  EXPECT_FALSE(holder->RemoveLink(kLinks, TObjectKey(), false, true));
}

TEST_F(LinkTest, ListReadsSkipOrKeepUnresolvedEntries) {
  x->SetOrder(9);
  y->SetOrder(4);
  // Both lists end up as x, a key without an object, y. With orders 9 and 4 the stored order and
  // the sorted order differ.
  for (int32_t field : {int32_t{kLinks}, int32_t{fComponentLinks}}) {
    holder->SetLink(field, x->GetKey(), false);
    holder->SetLink(field, TObjectKey(55, 0), false);  // no such object
    holder->SetLink(field, y->GetKey(), false);
  }
  TQelObjList list;
  holder->GetLinkList(kLinks, kStoredOrder, list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), x);
  holder->GetLinkList(fComponentLinks, kStoredOrder, list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(1), nullptr);  // positions match the stored list
  // Sorting gives y with 4, x with 9 and then the unresolved entry, so positions no longer match
  // the stored list.
  holder->GetLinkList(fComponentLinks, kByObjectOrder, list);
  EXPECT_EQ(list.Get(0), y);
  EXPECT_EQ(list.Get(1), x);
  EXPECT_EQ(list.Get(2), nullptr);
  // An ordinary list skips unresolved entries in GetLinkList; this call keeps them as null, so y
  // is still at index 2.
  EXPECT_TRUE(holder->GetLinkListWithGaps(kLinks, list));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0), x);
  EXPECT_EQ(list.Get(1), nullptr);
  EXPECT_EQ(list.Get(2), y);
  EXPECT_TRUE(holder->GetSortedLinkList(kLinks, list));
  EXPECT_EQ(list.Get(0), y);
  // The larger of 9 and 4, with the unresolved entry left out. An empty list gives -1, so adding
  // one to the result yields 0 as the first order.
  EXPECT_EQ(holder->GetMaxLinkedOrder(kLinks), 9);
  EXPECT_EQ(holder->GetMaxLinkedOrder(kChildren), -1);

  x->SetName(TCharString("Door"));
  EXPECT_EQ(holder->FindLinkedByName(L"Door", kLinks), x);
  EXPECT_EQ(holder->FindLinkedByName(L"door", kLinks), nullptr);
  EXPECT_EQ(holder->FindLinkedByNameNoCase(L"DOOR", kLinks), x);
}

TEST_F(LinkTest, SetLinkListReplacesTheListDroppingNullElements) {
  holder->SetLink(kLinks, y->GetKey(), false);
  TQelObjList objects;
  objects.PushBack(x);
  // The true lets a null into the object list, which then holds x, null, x. An ordinary list field
  // drops the null and keeps both x entries, giving 2; the component list below keeps its place,
  // giving 3.
  objects.PushBack(TQelObjRef(), true);
  objects.PushBack(x);
  TRecorder recorder;
  holder->AddEventHandler(&recorder, false);
  EXPECT_TRUE(holder->SetLinkList(kLinks, objects, true));
  EXPECT_EQ(holder->GetListCount(kLinks), 2);
  EXPECT_EQ(recorder.calls.size(), 1u);
  EXPECT_TRUE(LinksTo(y).empty());
  EXPECT_EQ(LinksTo(x).size(), 1u);  // one record per source, target and field
  EXPECT_TRUE(holder->SetLinkList(fComponentLinks, objects, false));
  EXPECT_EQ(holder->GetListCount(fComponentLinks), 3);
}

TEST_F(LinkTest, DeletingAnObjectClearsLinksToItAndItsChildren) {
  // Builds the chain x, child, grandchild, with a link from outside to each level, so that
  // deleting x has to clear links to its descendants too.
  TQuenvalineObject* child = db.Create(0, x, kChildren);
  TQuenvalineObject* grandchild = db.Create(0, child, kChildren);
  holder->SetLink(kLink, x->GetKey(), false);
  holder->SetLink(kLinks, grandchild->GetKey(), false);
  holder->SetLink(kLinks, y->GetKey(), false);
  y->SetLink(kLink, child->GetKey(), false);
  TQelObjRef handle(x);
  handle.DeleteObject();
  EXPECT_EQ(db.Count(0), 2u);  // holder and y
  EXPECT_TRUE(holder->GetLinkValue(kLink).GetKey().IsEmpty());
  EXPECT_EQ(holder->GetListCount(kLinks), 1);
  EXPECT_TRUE(y->GetLinkValue(kLink).GetKey().IsEmpty());
  EXPECT_EQ(db.backLinks, (std::vector<TBackLink>{{holder->GetKey(), y->GetKey(), kLinks}}));
}

TEST_F(LinkTest, RelationsFollowParentLinksAndBackLinks) {
  TQuenvalineObject* c1 = db.Create(0, holder, kChildren);
  TQuenvalineObject* c2 = db.Create(0, holder, kChildren);
  TQuenvalineObject* owned = db.Create(0, holder, kOwned);
  holder->SetLink(kLink, c1->GetKey(), false);
  x->SetLink(kLinks, c1->GetKey(), false);

  TQelObjList children;
  // Goes by parent links: the plain kLink to c1 doesn't add it a second time.
  holder->GetReferencedObjects(children);
  ASSERT_EQ(children.Count(), 3);
  EXPECT_EQ(children.Get(0), c1);
  EXPECT_EQ(children.Get(1), c2);
  EXPECT_EQ(children.Get(2), owned);

  TQelObjList referrers;
  std::vector<int32_t> fields;
  // The opposite direction uses back links, so the parent link in kChildren isn't reported. Each
  // entry of fields names the field through which the referrer at the same index points here:
  // kLink of holder, then kLinks of x.
  c1->GetReferrers(referrers, fields);
  ASSERT_EQ(referrers.Count(), 2);
  EXPECT_EQ(fields, (std::vector<int32_t>{kLink, kLinks}));

  std::vector<int32_t> ids;
  TBitVector isList, isParent;
  // The three outputs run in parallel: index 0 is kLink, single and plain, and index 1 is
  // kChildren, a list of parent links.
  EXPECT_TRUE(holder->GetLinkFieldsTo(*c1, ids, isList, isParent));
  EXPECT_EQ(ids, (std::vector<int32_t>{kLink, kChildren}));
  EXPECT_FALSE(isList.Get(0));
  EXPECT_TRUE(isList.Get(1));
  EXPECT_FALSE(isParent.Get(0));
  EXPECT_TRUE(isParent.Get(1));
  EXPECT_FALSE(x->GetLinkFieldsTo(*c1, ids, isList, isParent));  // plain lists do not count

  EXPECT_TRUE(holder->HasLinkTo(kLink, *c1));
  EXPECT_TRUE(holder->HasLinkTo(kChildren, *c2));
  EXPECT_FALSE(holder->HasLinkTo(kChildren, *x));
  EXPECT_GT(holder->GetLinkedMemorySize(kChildren), 0);
}

TEST_F(LinkTest, FixLinksRedirectsDuplicatesAndDropsVanishedTargets) {
  TQuenvalineObject* copy = db.Create(0);
  holder->SetLink(kLink, x->GetKey(), false);
  holder->SetLink(kLinks, x->GetKey(), false);
  // Keys 77 and 78 have no object and no duplicate, so the first should vanish from the list and
  // the second should leave its field empty.
  holder->SetLink(kLinks, TObjectKey(77, 0), false);
  holder->SetLink(kLinks, y->GetKey(), false);
  holder->SetLink(kOwned, TObjectKey(78, 0), false);
  // Redirects x to copy. The map is keyed by object id and table, here table 0.
  db.duplicates[{x->GetKey().objectId, 0}] = copy->GetKey();
  holder->FixLinks();
  EXPECT_EQ(holder->GetLink(kLink), copy);
  EXPECT_TRUE(holder->GetLinkValue(kOwned).GetKey().IsEmpty());
  TQelObjList list;
  holder->GetLinkList(kLinks, kStoredOrder, list);
  // The list went from x, 77, y to copy, y. The two records on copy come from kLink and kLinks.
  EXPECT_EQ(holder->GetListCount(kLinks), 2);
  EXPECT_EQ(list.Get(0), copy);
  EXPECT_EQ(list.Get(1), y);
  EXPECT_TRUE(LinksTo(x).empty());
  EXPECT_EQ(LinksTo(copy).size(), 2u);
  EXPECT_EQ(db.backLinks.size(), 3u);  // the two to the copy and the one to y
}

TEST_F(LinkTest, IndexOfKeyNumbersEachObjectOnce) {
  std::vector<TObjectKey> keys{y->GetKey()};
  // An unknown key is appended and gets the new last index: keys holds y, so x becomes 1. Asking
  // again finds it there, and a null handle gives -1 without adding anything.
  EXPECT_EQ(IndexOfKey(TQelObjRef(x), keys), 1);
  EXPECT_EQ(IndexOfKey(TQelObjRef(y), keys), 0);
  EXPECT_EQ(IndexOfKey(TQelObjRef(x), keys), 1);
  EXPECT_EQ(IndexOfKey(TQelObjRef(), keys), -1);
  EXPECT_EQ(keys, (std::vector<TObjectKey>{y->GetKey(), x->GetKey()}));
}

}  // namespace
}  // namespace datatest
