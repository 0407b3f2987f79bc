// The values table: the game's named numeric variables.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kValueFields[] = {
    {fValueInt, ftInt, -2, 2, 1, -1, 43, -1},
    {fValueRandom, ftBool, -2, 0, 25, -1, -1, -1},
    {fValueRandomMin, ftInt, -2, 0, 25, -1, -1, -1},
    {fValueRandomMax, ftInt, -2, 0, 25, -1, -1, -1},
    {fValueString, ftString, -2, 2, 100, -1, 100, -1},
    {fValueCurrent, ftInt, -2, 1, -1, -1, 37, 43},  // savegames of versions 37 to 42
    {fValueFloat, ftFloat, -2, 2, 184, -1, 184, -1},
};

}  // namespace

const TTableDef kValuesDef{kValueFields};
