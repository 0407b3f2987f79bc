// The tables of the game's logic: actions, action parts, running actions and action areas.
#include "data/fieldtype.h"
#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_decls.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kActionFields[] = {
    {fActionExecutionType, ftInt, -2, 0, 1, -1, -1, -1},
    {fActionFixture, ftLink, -2, 0, 1, -1, -1, -1},
    {fActionCommand, ftLink, -2, 0, 1, -1, -1, -1},
    {fActionActionParts, ftLinkList, eActionParts, 0, 1, -1, -1, -1},
};

constexpr TFieldDecl kActiveActionFields[] = {
    {fActionSavedObject, ftLink, -2, 1, 1, -1, -1, -1},
    {fActionActionPartStarted, ftBool, -2, 1, 1, -1, -1, -1},
    {fActionActionPartIndex, ftInt, -2, 1, 1, -1, -1, -1},
    {fActionContinueWaitForEndIfElse, ftInt, -2, 1, 1, -1, -1, -1},
    {fActionTimerStarted, ftBool, -2, 1, 1, -1, -1, -1},
    {fActionPauseTime, ftInt, -2, 1, 1, -1, -1, -1},
    {fActionSavedValue, ftInt, -2, 1, 1, -1, -1, -1},
};

constexpr TFieldDecl kActionPartFields[] = {
    {fActionPartCommand, ftInt, -2, 0, 1, -1, -1, -1},
    {fActionPartLink, ftLink, -2, 0, 1, -1, -1, -1},
    {fActionPartPath, ftPath, -2, 0, 1, -1, -1, -1},
    {fActionPartInt, ftInt, -2, 0, 19, -1, -1, -1},
    {fActionPartAltLink, ftLink, -2, 0, 23, -1, -1, -1},
    {fActionPartAltInt, ftInt, -2, 0, 23, -1, -1, -1},
    {fActionPartAltInt2, ftInt, -2, 0, 99, -1, -1, -1},
    {fActionPartString, ftString, -2, 0, 100, -1, -1, -1},
    {fActionPartDisabled, ftBool, -2, 0, 197, -1, -1, -1},
};

constexpr TFieldDecl kActionAreaFields[] = {
    {fActionAreaPolygon, ftPointList, -2, 0, 120, -1, -1, -1},
    {fActionAreaActions, ftLinkList, eAreaActions, 0, 120, -1, -1, -1},
};

constexpr TFieldDecl kAreaActionFields[] = {
    {fAreaActionCharacter, ftLink, eCharacters, 0, 120, -1, -1, -1},
    {fAreaActionExecuteAlways, ftBool, -2, 0, 120, -1, -1, -1},
    {fAreaActionAction, ftLink, eActions, 0, 120, -1, -1, -1},
};

// Actions of characters and of the game's click and start fields get a name; those of
// objects run as commands.
void CreateAction(TQuenvalineObject* action) {
  TQuenvalineObject* parent = action->GetParent();
  if (!parent || parent->IsNull()) return;
  const int32_t field = action->GetParentField();
  if (parent->GetKey().tableId == eCharacters || field == fGameRightClickAction ||
      field == fGameStartAction)
    action->SetName("Action");
  if (parent->GetKey().tableId == eObjects)
    action->SetInt(fActionExecutionType, eExecutionTypeActionCommand, smChangedSilent);
}

void CreateActiveAction(TQuenvalineObject* active) {
  active->SetInt(fActionActionPartIndex, -1, smChangedSilent);
  active->SetInt(fActionContinueWaitForEndIfElse, 0, smChangedSilent);
  active->SetBool(fActionTimerStarted, false, smChangedSilent);
  active->SetBool(fActionActionPartStarted, false, smChangedSilent);
}

void CreateActionPart(TQuenvalineObject* part) {
  for (int32_t field : {fActionPartCommand, fActionPartAltInt, fActionPartAltInt2, fActionPartInt})
    part->SetInt(field, 0, smChangedSilent);
}

// An area action runs its own action for any character until one is chosen.
void CreateAreaAction(TQuenvalineObject* areaAction) {
  auto* database = dynamic_cast<TQuenvaline*>(areaAction->GetDatabase());
  if (!database) return;
  TQelObjRef action = database->CreateObject(eActions, TQelObjRef(areaAction), fAreaActionAction, false);
  if (!action.IsNull()) action.Get()->SetInt(fActionExecutionType, kExecutionTypeAreaEnter, smChangedSilent);
  areaAction->SetLinkAny(fAreaActionCharacter, false);
}

}  // namespace

const TTableDef kActionsDef{kActionFields, CreateAction};
const TTableDef kActiveActionsDef{kActiveActionFields, CreateActiveAction};
const TTableDef kActionPartsDef{kActionPartFields, CreateActionPart, nullptr, ActionPartDisplayName};
const TTableDef kActionAreasDef{kActionAreaFields};
const TTableDef kAreaActionsDef{kAreaActionFields, CreateAreaAction};
