// The tables of dialogs, dialog parts, texts, languages and loading screens.
#include "data/decl_children.h"
#include "data/dialog_refs.h"
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_fields.h"
#include "data/game_tables.h"
#include "data/quenvalineobject.h"
#include "data/text_language.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kDialogFields[] = {
    {202, ftLinkList, eDialogParts, 0, 1, -1, -1, -1},  // DialogDialogParts
    {825, ftLink, -2, 0, 182, -1, -1, -1},              // DialogCharacter
};

constexpr TFieldDecl kDialogPartFields[] = {
    {204, ftLink, -2, 0, 1, -1, -1, -1},         // DialogPartCondition
    {219, ftBool, -2, 0, 10, 100, -1, -1},       // DialogPartConditionValue
    {614, ftBool, -2, 0, 100, -1, -1, -1},       // DialogPartConditionNegate
    {205, ftLink, -2, 0, 1, -1, -1, -1},         // DialogPartText
    {206, ftLink, eActions, 0, 1, -1, -1, -1},   // DialogPartAction
    {655, ftLink, eActions, 0, 104, -1, -1, -1}, // DialogPartLinkedAction
    {286, ftLink, -2, 0, 23, -1, -1, -1},        // DialogPartAnswerText
    {287, ftInt, -2, 0, 23, -1, -1, -1},         // DialogPartReturn
    {288, ftBool, -2, 0, 23, -1, -1, -1},        // DialogPartRemove
    {289, ftLink, eDialogs, 0, 23, -1, -1, -1},  // DialogPartNextDialog
    {465, ftLink, -2, 0, 41, -1, -1, -1},        // DialogPartAltText
    {466, ftBool, -2, 0, 41, -1, -1, -1},        // DialogPartUseAltText
    {317, ftBool, -2, 1, -1, -1, -1, 23},        // DialogPartAvailable: savegames before 23
    {885, ftLink, eValues, 0, 194, -1, -1, -1},  // DialogPartValue
    {886, ftInt, -2, 0, 194, -1, -1, -1},        // DialogPartValueOperator
    {887, ftInt, -2, 0, 194, -1, -1, -1},        // DialogPartValueInt
};

constexpr TFieldDecl kTextFields[] = {
    {253, ftLinkList, -2, 0, 23, 167, -1, -1},  // TextAll: the records' form before 167
    {761, ftRecordList, -2, 0, 167, -1, -1, -1},  // TextTextLanguages
};

constexpr TFieldDecl kLoadingFields[] = {
    {357, ftPath, -2, 0, 1, -1, -1, -1},     // LoadingMusic
    {353, ftSprite, -2, 0, 1, -1, -1, -1},   // LoadingSprite
    {355, ftSprite, -2, 0, 99, -1, -1, -1},  // LoadingStatusSprite
    {356, ftBool, -2, 0, 1, -1, -1, -1},     // LoadingStatusCover
};

void CreateDialogPart(TQuenvalineObject* o) {
  o->SetInt(fDialogPartReturn, 0, smChanged);
  o->SetInt(fDialogPartValueOperator, 0, smChanged);
  CreateChildObject(o, eTexts, fDialogPartText);
  CreateChildObject(o, eTexts, fDialogPartAnswerText);
  CreateChildObject(o, eTexts, fDialogPartAltText);
}

void StartDialogPart(TQuenvalineObject* o) { o->SetBool(fDialogPartAvailable, true, smChangedSilent); }

}  // namespace

const TTableDef kDialogsDef{kDialogFields};
const TTableDef kDialogPartsDef{kDialogPartFields, CreateDialogPart, StartDialogPart};
const TTableDef kTextsDef{kTextFields, nullptr, nullptr, TextDisplayName};
const TTableDef kLanguagesDef{};
const TTableDef kLoadingsDef{kLoadingFields};
