// Saved Lua variables made by hand, as a savegame from anyone may hold them.
#pragma once

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"

namespace testsupport {

/// A global when parent is null, else an entry of parent's table; the types are Lua 5.3's
/// type numbers (4 string, 5 table, ...).
inline TQelObjRef MakeSavedVariable(TQuenvaline& db, const TQelObjRef& parent, const char* name, int valueType,
                                    int keyType) {
  TQelObjRef variable = db.CreateObject(eScriptVariables, parent, parent.IsNull() ? -1 : fScriptVariableItems, false);
  variable.SetName(TCharString(name));
  variable.SetInt(fScriptVariableKeyType, keyType, smAlways);
  variable.SetInt(fScriptVariableValueType, valueType, smAlways);
  variable.SetBool(fScriptVariableIsGlobalVar, parent.IsNull(), smAlways);
  return variable;
}

}  // namespace testsupport
