// The tables of the game's logic: actions, action parts, running actions and action areas.
#include "data/fieldtype.h"
#include "data/game_actions.h"
#include "data/game_fields.h"
#include "data/game_refs.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/quenvaline.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kActionFields[] = {
    {159, ftInt, -2, 0, 1, -1, -1, -1},               // ActionExecutionType
    {160, ftLink, -2, 0, 1, -1, -1, -1},              // ActionFixture
    {161, ftLink, -2, 0, 1, -1, -1, -1},              // ActionCommand
    {162, ftLinkList, eActionParts, 0, 1, -1, -1, -1},  // ActionActionParts
};

constexpr TFieldDecl kActiveActionFields[] = {
    {625, ftLink, -2, 1, 1, -1, -1, -1},  // ActionSavedObject
    {488, ftBool, -2, 1, 1, -1, -1, -1},  // ActionActionPartStarted
    {489, ftInt, -2, 1, 1, -1, -1, -1},   // ActionActionPartIndex
    {490, ftInt, -2, 1, 1, -1, -1, -1},   // ActionContinueWaitForEndIfElse
    {491, ftBool, -2, 1, 1, -1, -1, -1},  // ActionTimerStarted
    {492, ftInt, -2, 1, 1, -1, -1, -1},   // ActionPauseTime
    {842, ftInt, -2, 1, 1, -1, -1, -1},   // ActionSavedValue
};

constexpr TFieldDecl kActionPartFields[] = {
    {179, ftInt, -2, 0, 1, -1, -1, -1},      // ActionPartCommand
    {180, ftLink, -2, 0, 1, -1, -1, -1},     // ActionPartLink
    {181, ftPath, -2, 0, 1, -1, -1, -1},     // ActionPartPath
    {242, ftInt, -2, 0, 19, -1, -1, -1},     // ActionPartInt
    {290, ftLink, -2, 0, 23, -1, -1, -1},    // ActionPartAltLink
    {291, ftInt, -2, 0, 23, -1, -1, -1},     // ActionPartAltInt
    {591, ftInt, -2, 0, 99, -1, -1, -1},     // ActionPartAltInt2
    {654, ftString, -2, 0, 100, -1, -1, -1}, // ActionPartString
    {909, ftBool, -2, 0, 197, -1, -1, -1},   // ActionPartDisabled
};

constexpr TFieldDecl kActionAreaFields[] = {
    {674, ftPointList, -2, 0, 120, -1, -1, -1},          // ActionAreaPolygon
    {675, ftLinkList, eAreaActions, 0, 120, -1, -1, -1},  // ActionAreaActions
};

constexpr TFieldDecl kAreaActionFields[] = {
    {678, ftLink, eCharacters, 0, 120, -1, -1, -1},  // AreaActionCharacter
    {679, ftBool, -2, 0, 120, -1, -1, -1},           // AreaActionExecuteAlways
    {680, ftLink, eActions, 0, 120, -1, -1, -1},     // AreaActionAction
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
  if (!action.IsNull()) action.Get()->SetInt(fActionExecutionType, kExecutionTypeAreaAction, smChangedSilent);
  areaAction->SetLinkAny(fAreaActionCharacter, false);
}

}  // namespace

const TTableDef kActionsDef{kActionFields, CreateAction};
const TTableDef kActiveActionsDef{kActiveActionFields, CreateActiveAction};
const TTableDef kActionPartsDef{kActionPartFields, CreateActionPart, nullptr, ActionPartDisplayName};
const TTableDef kActionAreasDef{kActionAreaFields};
const TTableDef kAreaActionsDef{kAreaActionFields, CreateAreaAction};
