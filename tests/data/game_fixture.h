// A small database over the game's declared tables, for the tests of their operations.
#pragma once

#include <map>
#include <memory>

#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"
#include "data/typegroup.h"

namespace gametest {

// Action lists of the game object, characters and objects.

class TGameFixture : public TLinkDatabase {
public:
  TGameFixture() {
    for (const TGameTableInfo& t : kGameTables) {
      std::unique_ptr<TTypeGroup> group = CreateTableGroup(t);
      if (const TTableDef* def = FindTableDef(t.tableId)) DefineTableFields(*group, *def, 200, 200);
      else group->BeginFields(200, 200);
      groups_[t.tableId] = std::move(group);
    }
    gameGroup_ = std::make_unique<TTypeGroup>(116, -1, -1, -1);
    DefineTableFields(*gameGroup_, kGameRootDef, 200, 200);
    any_ = CreateQuenvalineObject(true, this, nullptr);
    game_ = CreateQuenvalineObject(1, 1, -1, this, gameGroup_.get());
  }
  ~TGameFixture() {
    clearing_ = true;
    for (auto& [key, object] : objects_) object->Delete(kStayInTable, kSilent, kRelease);
    any_->Delete(kStayInTable, kSilent, kRelease);
    game_->Delete(kStayInTable, kSilent, kRelease);
  }

  /// A new object of the table under parent's field, with its create callback run.
  TQuenvalineObject* Create(int32_t tableId, TQuenvalineObject* parent = nullptr,
                            int32_t parentField = -1) {
    const int32_t id = ++lastId_;
    TQuenvalineObject* object = CreateQuenvalineObject(id, id, tableId, this, groups_[tableId].get());
    objects_[{tableId, id}] = object;
    object->SetParent(parent, parentField, false);
    groups_[tableId]->RunCreateCallback(object);
    return object;
  }
  TQuenvalineObject* Game() { return game_; }
  /// Takes the object out as a deletion would, leaving links to it unresolved.
  void Forget(TQuenvalineObject* object) {
    objects_.erase({object->GetKey().tableId, object->GetKey().objectId});
    object->Delete(kStayInTable, kSilent, kRelease);
  }

  TGameFileAccess* GetGameFiles() override { return gameFiles; }
  /// The first made of the table with that name.
  TQuenvalineObject* FindObjectByName(const TString& name, int32_t tableId) override {
    for (auto& [key, object] : objects_)
      if (key.first == tableId && object->GetName().ToWide() == name) return object;
    return nullptr;
  }
  const TCharString* FindObjectName(const TObjectKey& key) override {
    TQuenvalineObject* object = FindObject(key);
    return object ? &object->GetName() : nullptr;
  }
  void AddBackLink(const TObjectKey&, const TObjectKey&, int32_t, bool) override {}
  void RemoveBackLink(const TObjectKey&, const TObjectKey&, int32_t) override {}
  void GetBackLinks(const TObjectKey&, std::vector<TBackLink>&) override {}
  TQuenvalineObject* FindObject(const TObjectKey& key) override {
    if (key == game_->GetKey()) return game_;
    auto it = objects_.find({key.tableId, key.objectId});
    return it == objects_.end() ? nullptr : it->second;
  }
  TQuenvalineObject* GetAnyObject() override { return any_; }
  TObjectKey LookupDuplicate(const TObjectKey&) override { return TObjectKey(); }
  bool RemoveObject(TQuenvalineObject*, int32_t, int32_t) override { return false; }
  bool RemoveObjectTree(TQuenvalineObject*, int32_t) override { return false; }
  void SetModified(bool) override {}
  int32_t GetRevision() const override { return 0; }
  bool IsClearing() const override { return clearing_; }
  int32_t FindNamePosition(TQuenvalineObject*) override { return -1; }
  void UpdateNamePosition(TQuenvalineObject*, int32_t) override {}

  /// What the texts of the fixture read their speech files through; not owned.
  TGameFileAccess* gameFiles = nullptr;

private:
  std::map<int32_t, std::unique_ptr<TTypeGroup>> groups_;
  std::unique_ptr<TTypeGroup> gameGroup_;
  std::map<std::pair<int32_t, int32_t>, TQuenvalineObject*> objects_;
  int32_t lastId_ = 1;
  TQuenvalineObject* any_ = nullptr;
  TQuenvalineObject* game_ = nullptr;
  bool clearing_ = false;
};

}  // namespace gametest
