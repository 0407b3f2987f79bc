// Finding the declaration of a game table by its id.
#include "data/game_decls.h"

#include "data/game_tables.h"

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
    default: return nullptr;
  }
}
