// The conditions table: variables, and combinations of sub-conditions with an operator.
#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "data/game/game_decls.h"
#include "data/game/game_tables.h"

namespace {

// id, type, link table, kind, range 1, range 2. Fields 196, 197, 199 and 200 hold the
// two-operand form of data before version 187.
constexpr TFieldDecl kConditionFields[] = {
    {fConditionIsVariable, ftBool, -2, 0, 1, -1, -1, -1},
    {fConditionValue, ftBool, -2, 2, 1, -1, -1, -1},
    {fConditionReturnNegate, ftBool, -2, 0, 1, -1, -1, -1},
    {fConditionCondition1Negate, ftBool, -2, 0, 1, 187, -1, -1},
    {fConditionCondition2Negate, ftBool, -2, 0, 1, 187, -1, -1},
    {fConditionOperator, ftInt, -2, 0, 1, -1, -1, -1},
    {fConditionCondition1, ftLink, -2, 0, 1, 187, -1, -1},
    {fConditionCondition2, ftLink, -2, 0, 1, 187, -1, -1},
    {fConditionConditions, ftLinkList, eConditions, 0, 187, -1, -1, -1},
    {fConditionConditionsNegate, ftBoolList, -2, 0, 187, -1, -1, -1},
};

// A new condition is a variable; the operator is "and" once it combines sub-conditions.
void CreateCondition(TQuenvalineObject* condition) {
  condition->SetBool(fConditionIsVariable, true, smChanged);
  condition->SetInt(fConditionOperator, 0, smChanged);
}

}  // namespace

const TTableDef kConditionsDef{kConditionFields, CreateCondition};
