// The declarations of the game's tables, one per table unit.
#pragma once

#include <memory>

#include "data/tabledef.h"

struct TGameTableInfo;

extern const TTableDef kActionsDef;        // eActions
extern const TTableDef kActionPartsDef;    // eActionParts
extern const TTableDef kActiveActionsDef;  // eActiveActions
extern const TTableDef kActionAreasDef;    // eActionAreas
extern const TTableDef kAreaActionsDef;    // eAreaActions
extern const TTableDef kConditionsDef;     // eConditions
extern const TTableDef kValuesDef;         // eValues
extern const TTableDef kWaySystemsDef;     // eWaySystems
extern const TTableDef kClipboardRootDef;  // the clipboard database's root object

/// The declaration of a table, null for one that has none here.
const TTableDef* FindTableDef(int32_t tableId);

/// The type group of a table as its row in the table list describes it, without fields.
std::unique_ptr<TTypeGroup> CreateTableGroup(const TGameTableInfo& table);
