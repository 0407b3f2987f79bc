// A database of objects of the game's tables, with groups laid out from their declarations.
#pragma once

#include <map>
#include <memory>

#include "data/game/game_decls.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "data/quenvalineobject.h"
#include "tests/data/fakes.h"

namespace datatest {

// Objects of the game's tables with groups laid out for version 200; the game object has key
// (1, -1).
class TSchemaDatabase : public TFakeLinkDatabase {
public:
  ~TSchemaDatabase() {
    for (auto& [key, object] : objects_) object->Delete(kStayInTable, kSilent, kRelease);
  }
  /// A new object, owned by parent's field when given.
  TQuenvalineObject* Create(int32_t table, TQuenvalineObject* parent = nullptr, int32_t parentField = -1) {
    std::unique_ptr<TTypeGroup>& group = groups_[table];
    if (!group) {
      const TTableDef* def = table == eGame ? &kGameRootDef : FindTableDef(table);
      group = std::make_unique<TTypeGroup>(xnGame, table, -1, -1);
      DefineTableFields(*group, *def, 200, 200);
    }
    const int32_t id = table == eGame ? 1 : nextId_++;
    TQuenvalineObject* object = CreateQuenvalineObject(id, id, table, this, group.get());
    objects_[{id, table}] = object;
    if (parent) object->SetParent(parent, parentField, false);
    return object;
  }
  TQuenvalineObject* FindObject(const TObjectKey& key) override {
    auto it = objects_.find({key.objectId, key.tableId});
    return it == objects_.end() ? nullptr : it->second;
  }

private:
  std::map<int32_t, std::unique_ptr<TTypeGroup>> groups_;
  std::map<std::pair<int32_t, int32_t>, TQuenvalineObject*> objects_;
  int32_t nextId_ = 2;
};

}  // namespace datatest
