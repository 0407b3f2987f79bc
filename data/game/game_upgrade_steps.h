// The groups of upgrade steps that bring a game read from an older data version up to 200.
#pragma once

#include <cstdint>

#include "data/game/game_database.h"
#include "data/qelobjlist.h"

/// Each runs, in order, the steps of its group that the file's data version calls for.
void UpgradeVersions99To110(TQuenvalineGame& game, int32_t version);
void UpgradeVersions111To172(TQuenvalineGame& game, int32_t version);
void UpgradeVersions179To198(TQuenvalineGame& game, int32_t version);

/// Calls change on every object of the table, in stored order.
template <class F> void ForEachObject(TQuenvalineGame& game, int32_t tableId, F&& change) {
  TQelObjList objects;
  game.GetTableObjects(tableId, objects, false);
  for (TQuenvalineObject* object : objects) change(*object);
}
