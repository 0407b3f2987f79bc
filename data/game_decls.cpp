// Finding the declaration of a game table, and making its type group.
#include "data/game_decls.h"

#include "data/game_tables.h"

// Finds the field declaration for a table id and builds a table's type group from its row in the
// table list.
const TTableDef* FindTableDef(int32_t tableId) {
  switch (tableId) {
    case eActions: return &kActionsDef;
    case eActionParts: return &kActionPartsDef;
    case eActiveActions: return &kActiveActionsDef;
    case eActionAreas: return &kActionAreasDef;
    case eAreaActions: return &kAreaActionsDef;
    case eConditions: return &kConditionsDef;
    case eValues: return &kValuesDef;
    case eWaySystems: return &kWaySystemsDef;
    // Null is an ordinary answer: PrepareVersion gives such a table a layout without fields.
    default: return nullptr;
  }
}

std::unique_ptr<TTypeGroup> CreateTableGroup(const TGameTableInfo& t) {
  return std::make_unique<TTypeGroup>(t.objectXmlId, t.tableId, t.kind, t.from1, t.to1, t.from2,
                                      t.to2);
}
