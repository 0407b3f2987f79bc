// The conditions table: variables, and combinations of sub-conditions with an operator.
#include "data/fieldtype.h"
#include "data/game_fields.h"
#include "data/quenvalineobject.h"
#include "data/game_decls.h"
#include "data/game_tables.h"

namespace {

// id, type, link table, kind, range 1, range 2. Fields 196, 197, 199 and 200 hold the
// two-operand form of data before version 187.
constexpr TFieldDecl kConditionFields[] = {
    {193, ftBool, -2, 0, 1, -1, -1, -1},                 // ConditionIsVariable
    {194, ftBool, -2, 2, 1, -1, -1, -1},                 // ConditionValue
    {195, ftBool, -2, 0, 1, -1, -1, -1},                 // ConditionReturnNegate
    {196, ftBool, -2, 0, 1, 187, -1, -1},                // ConditionCondition1Negate
    {197, ftBool, -2, 0, 1, 187, -1, -1},                // ConditionCondition2Negate
    {198, ftInt, -2, 0, 1, -1, -1, -1},                  // ConditionOperator
    {199, ftLink, -2, 0, 1, 187, -1, -1},                // ConditionCondition1
    {200, ftLink, -2, 0, 1, 187, -1, -1},                // ConditionCondition2
    {844, ftLinkList, eConditions, 0, 187, -1, -1, -1},  // ConditionConditions
    {845, ftBoolList, -2, 0, 187, -1, -1, -1},           // ConditionConditionsNegate
};

// A new condition is a variable; the operator is "and" once it combines sub-conditions.
void CreateCondition(TQuenvalineObject* condition) {
  condition->SetBool(fConditionIsVariable, true, smChanged);
  condition->SetInt(fConditionOperator, 0, smChanged);
}

}  // namespace

const TTableDef kConditionsDef{kConditionFields, CreateCondition};
