// The way-system table and the clipboard database's root object.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kWaySystemFields[] = {
    {fWaySystemBorder, ftPointList, -2, 0, 1, -1, -1, -1},
    {fWaySystemPoints, ftLinkList, ePoints, 0, 1, -1, -1, -1},
};

constexpr TFieldDecl kClipboardRootFields[] = {
    {38, ftLinkList, -2, 0, 1, -1, -1, -1},  // ClipboardObjects, of any table
    {56, ftInt, -2, 0, 1, -1, -1, -1},       // ClipboardParentTable
    {57, ftInt, -2, 0, 1, -1, -1, -1},       // ClipboardParentField
};

}  // namespace

const TTableDef kWaySystemsDef{kWaySystemFields};
const TTableDef kClipboardRootDef{kClipboardRootFields};

