// A small database for the object tests: two tables in maps, sorted back links, duplicate map.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "data/typegroup.h"

namespace datatest {

// Fields of table 0; table 1 has only kInt and kString, laid out differently.
enum : int32_t {
  kInt = 100,
  kFloat = 101,
  kString = 102,
  kPath = 103,
  kBool = 104,
  kLink = 105,       // single link
  kChildren = 106,   // parent links
  kLinks = 107,      // plain links
  kPoint = 108,
  kSprite = 109,
  kIntList = 110,
  kOwned = 111,      // single link that may be a parent link
};

// Keeps real objects in two tables: Create enters them, the Remove methods take them out, and the
// destructor deletes those that are left.
class TFixtureDatabase : public TLinkDatabase {
public:
  TFixtureDatabase() {
    groups_[0] = std::make_unique<TTypeGroup>(41, 0, -1, -1);
    groups_[1] = std::make_unique<TTypeGroup>(41, 1, -1, -1);
    TTypeGroup& a = *groups_[0];
    a.BeginFields(200, 200);
    const std::pair<int32_t, int32_t> fields[] = {
        {kInt, ftInt}, {kFloat, ftFloat}, {kString, ftString}, {kPath, ftPath},
        {kBool, ftBool}, {kLink, ftLink}, {kChildren, ftLinkList}, {kLinks, ftLinkList},
        {kPoint, ftPoint}, {kSprite, ftSprite}, {kIntList, ftIntList}, {kOwned, ftLink},
        {fValueInt, ftInt}, {fValueFloat, ftFloat}, {fComponentLinks, ftLinkList}};
    for (auto [id, type] : fields) a.AddField(TDataField(id, type, -1, -1));
    a.SelectFields(false, false, false);
    TTypeGroup& b = *groups_[1];
    b.BeginFields(200, 200);
    // Here the string comes before the int, the reverse of table 0, so the same id sits at a
    // different position in each group.
    b.AddField(TDataField(kString, ftString, -1, -1));
    b.AddField(TDataField(kInt, ftInt, -1, -1));
    any_ = CreateQuenvalineObject(true, this, nullptr);
    // Object 1 of table -1: it is in neither map, so FindObject has to check for it separately. It
    // uses the first group, which must be set up by now.
    game_ = CreateQuenvalineObject(1, 1, -1, this, groups_[0].get());
  }
  ~TFixtureDatabase() {
    // Set before any delete: RemoveObject then returns false, so a call made while objects go
    // can't change the maps being walked.
    clearing_ = true;
    for (auto& table : tables_)
      for (auto& [id, object] : table) object->Delete(kStayInTable, kSilent, kRelease);
    any_->Delete(kStayInTable, kSilent, kRelease);
    game_->Delete(kStayInTable, kSilent, kRelease);
  }

  /// A new object of the table, owned by parent's field when given.
  TQuenvalineObject* Create(int32_t tableId, TQuenvalineObject* parent = nullptr, int32_t parentField = -1) {
    // Ids count up from 0 per table and aren't reused after a removal.
    const int32_t id = nextId_[tableId]++;
    TQuenvalineObject* object = CreateQuenvalineObject(id, id, tableId, this, groups_[tableId].get());
    // Entered before SetParent runs, so the new object can already be found by its key.
    tables_[tableId][id] = object;
    object->SetParent(parent, parentField, false);
    return object;
  }
  size_t Count(int32_t tableId) const { return tables_[tableId].size(); }
  TTypeGroup& Group(int32_t tableId) { return *groups_[tableId]; }

  // Tests that fill this directly must keep the order, as adding and removing use a binary search.
  std::vector<TBackLink> backLinks;  // sorted by target, then source, then field
  // From (object id, table id) to the key of the duplicate; filled by the tests.
  std::map<std::pair<int32_t, int32_t>, TObjectKey> duplicates;
  bool modified = false;
  int32_t revision = 7;
  int32_t renames = 0;

  const TCharString* FindObjectName(const TObjectKey& key) override {
    TQuenvalineObject* object = FindObject(key);
    return object ? &object->GetName() : nullptr;
  }
  void AddBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId, bool) override {
    const TBackLink link{from, to, fieldId};
    auto it = std::lower_bound(backLinks.begin(), backLinks.end(), link, Less);
    // Inserting at the found position keeps the order, and a link that is already there isn't
    // stored twice.
    if (it == backLinks.end() || !(*it == link)) backLinks.insert(it, link);
  }
  void RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) override {
    const TBackLink link{from, to, fieldId};
    auto it = std::lower_bound(backLinks.begin(), backLinks.end(), link, Less);
    // Removing a link that isn't there changes nothing.
    if (it != backLinks.end() && *it == link) backLinks.erase(it);
  }
  // Appends to out without clearing it first.
  void GetBackLinks(const TObjectKey& target, std::vector<TBackLink>& out) override {
    for (const TBackLink& link : backLinks)
      if (link.target == target) out.push_back(link);
  }
  TQuenvalineObject* Game() { return game_; }
  TQuenvalineObject* FindObject(const TObjectKey& key) override {
    if (key == game_->GetKey()) return game_;
    // Guards the two-element array below against other table ids.
    if (key.tableId < 0 || key.tableId > 1) return nullptr;
    auto it = tables_[key.tableId].find(key.objectId);
    return it == tables_[key.tableId].end() ? nullptr : it->second;
  }
  TQuenvalineObject* GetAnyObject() override { return any_; }
  TObjectKey LookupDuplicate(const TObjectKey& key) override {
    auto it = duplicates.find({key.objectId, key.tableId});
    return it == duplicates.end() ? TObjectKey() : it->second;
  }
  // An object with a parent is removed through the parent's link field; one without goes straight
  // to RemoveObjectTree. The null object is refused.
  bool RemoveObject(TQuenvalineObject* object, int32_t notify, int32_t release) override {
    if (object->IsNull() || clearing_) return false;
    modified = true;
    TQuenvalineObject* parent = object->GetParent();
    if (parent && !parent->IsNull())
      return parent->RemoveLink(object->GetParentField(), object->GetKey(), notify != 0, release != 0);
    return RemoveObjectTree(object, release);
  }
  // Removes the children held by parent links first, then takes the object itself out of its
  // table. Plain links are left alone.
  bool RemoveObjectTree(TQuenvalineObject* object, int32_t release) override {
    for (const auto& field : object->GetTypeGroup()->GetFields()) {
      if (field->GetType() == ftLink) {
        const TLink& link = object->GetLinkValue(field->GetId());
        if (link.IsParentLink())
          if (TQuenvalineObject* child = FindObject(link.GetKey())) RemoveObject(child, 0, 1);
      } else if (field->GetType() == ftLinkList) {
        // Removing a child can change the list being walked, so the loop stops after each removal
        // and starts over. It ends with a pass that removes nothing; a refused removal doesn't
        // trigger another pass, which prevents an endless loop.
        bool again = true;
        while (again) {
          again = false;
          for (const TLink& link : *static_cast<std::vector<TLink>*>(object->GetFieldPtr(*field))) {
            TQuenvalineObject* child = link.IsParentLink() ? FindObject(link.GetKey()) : nullptr;
            if (child && RemoveObject(child, 0, 1)) {
              again = true;
              break;
            }
          }
        }
      }
    }
    auto& table = tables_[object->GetKey().tableId];
    // An object that isn't in its table gives false and is not released.
    if (!table.erase(object->GetKey().objectId)) return false;
    // With release 0 the object lives on outside the tables, and the destructor no longer reaches
    // it.
    if (release) ReleaseObject(object);
    return true;
  }
  void SetModified(bool on) override { modified = on; }
  int32_t GetRevision() const override { return revision; }
  bool IsClearing() const override { return clearing_; }
  int32_t FindNamePosition(TQuenvalineObject*) override { return -1; }
  void UpdateNamePosition(TQuenvalineObject*, int32_t) override { ++renames; }

private:
  static bool Less(const TBackLink& a, const TBackLink& b) {
    // Compares all parts of a link, so the binary search lands on the exact one. The target comes
    // first, which keeps links to one object together.
    return std::tie(a.target.tableId, a.target.objectId, a.source.tableId, a.source.objectId, a.fieldId) <
           std::tie(b.target.tableId, b.target.objectId, b.source.tableId, b.source.objectId, b.fieldId);
  }

  // Objects are created with raw pointers to these groups; the destructor body deletes the objects
  // before the groups are freed.
  std::unique_ptr<TTypeGroup> groups_[2];
  std::map<int32_t, TQuenvalineObject*> tables_[2];
  int32_t nextId_[2] = {0, 0};
  TQuenvalineObject* any_ = nullptr;
  TQuenvalineObject* game_ = nullptr;
  bool clearing_ = false;
};

}  // namespace datatest
