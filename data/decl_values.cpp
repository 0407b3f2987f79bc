// The values table: the game's named numeric variables.
#include "data/fieldtype.h"
#include "data/game_decls.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kValueFields[] = {
    {328, ftInt, -2, 2, 1, -1, 43, -1},      // ValueInt
    {345, ftBool, -2, 0, 25, -1, -1, -1},    // ValueRandom
    {346, ftInt, -2, 0, 25, -1, -1, -1},     // ValueRandomMin
    {347, ftInt, -2, 0, 25, -1, -1, -1},     // ValueRandomMax
    {632, ftString, -2, 2, 100, -1, 100, -1},  // ValueString
    {376, ftInt, -2, 1, -1, -1, 37, 43},     // ValueCurrent: savegames of versions 37 to 42
    {805, ftFloat, -2, 2, 184, -1, 184, -1},   // ValueFloat
};

}  // namespace

const TTableDef kValuesDef{kValueFields};
