// The tables of the game's logic: actions, action parts, running actions and action areas.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"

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

}  // namespace

const TTableDef kActionsDef{kActionFields};
const TTableDef kActiveActionsDef{kActiveActionFields};
const TTableDef kActionPartsDef{kActionPartFields};
const TTableDef kActionAreasDef{kActionAreaFields};
const TTableDef kAreaActionsDef{kAreaActionFields};
