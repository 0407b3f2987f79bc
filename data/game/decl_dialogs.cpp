// The tables of dialogs, dialog parts, texts, languages and loading screens.
#include "data/game/decl_children.h"
#include "data/game/dialog_refs.h"
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"
#include "data/game/text_language.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kDialogFields[] = {
    {fDialogDialogParts, ftLinkList, eDialogParts, 0, 1, -1, -1, -1},
    {fDialogCharacter, ftLink, -2, 0, 182, -1, -1, -1},
};

// fDialogPartConditionValue covers versions 10 to 99 and fDialogPartConditionNegate starts at 100,
// so no version has both. fDialogPartAvailable is the only field of kind 1 here, and
// StartDialogPart sets it instead of CreateDialogPart.
constexpr TFieldDecl kDialogPartFields[] = {
    {fDialogPartCondition, ftLink, -2, 0, 1, -1, -1, -1},
    {fDialogPartConditionValue, ftBool, -2, 0, 10, 100, -1, -1},
    {fDialogPartConditionNegate, ftBool, -2, 0, 100, -1, -1, -1},
    {fDialogPartText, ftLink, -2, 0, 1, -1, -1, -1},
    {fDialogPartAction, ftLink, eActions, 0, 1, -1, -1, -1},
    {fDialogPartLinkedAction, ftLink, eActions, 0, 104, -1, -1, -1},
    {fDialogPartAnswerText, ftLink, -2, 0, 23, -1, -1, -1},
    {fDialogPartReturn, ftInt, -2, 0, 23, -1, -1, -1},
    {fDialogPartRemove, ftBool, -2, 0, 23, -1, -1, -1},
    {fDialogPartNextDialog, ftLink, eDialogs, 0, 23, -1, -1, -1},
    {fDialogPartAltText, ftLink, -2, 0, 41, -1, -1, -1},
    {fDialogPartUseAltText, ftBool, -2, 0, 41, -1, -1, -1},
    {fDialogPartAvailable, ftBool, -2, 1, -1, -1, 23, -1},
    {fDialogPartValue, ftLink, eValues, 0, 194, -1, -1, -1},
    {fDialogPartValueOperator, ftInt, -2, 0, 194, -1, -1, -1},
    {fDialogPartValueInt, ftInt, -2, 0, 194, -1, -1, -1},
};

constexpr TFieldDecl kTextFields[] = {
    {fTextAll, ftLinkList, -2, 0, 23, 167, -1, -1},  // the records' form before 167
    {fTextTextLanguages, ftRecordList, -2, 0, 167, -1, -1, -1},
};

constexpr TFieldDecl kLoadingFields[] = {
    {fLoadingMusic, ftPath, -2, 0, 1, -1, -1, -1},
    {fLoadingSprite, ftSprite, -2, 0, 1, -1, -1, -1},
    {fLoadingStatusSprite, ftSprite, -2, 0, 99, -1, -1, -1},
    {fLoadingStatusCover, ftBool, -2, 0, 1, -1, -1, -1},
};

// Each of the three texts is a separate object, so editing the answer or the alternative text
// leaves the main one alone. The condition, the actions and the next dialog stay unset.
void CreateDialogPart(TQuenvalineObject* o) {
  o->SetInt(fDialogPartReturn, eDialogReturnToSame, smChanged);
  o->SetInt(fDialogPartValueOperator, 0, smChanged);
  CreateChildObject(o, eTexts, fDialogPartText);
  CreateChildObject(o, eTexts, fDialogPartAnswerText);
  CreateChildObject(o, eTexts, fDialogPartAltText);
}

// As the start callback this runs again after a project file is read, which makes the part
// available once more.
void StartDialogPart(TQuenvalineObject* o) { o->SetBool(fDialogPartAvailable, true, smChangedSilent); }

}  // namespace

const TTableDef kDialogsDef{kDialogFields};
const TTableDef kDialogPartsDef{kDialogPartFields, CreateDialogPart, StartDialogPart};
// The two null pointers keep the places of the create and start callbacks, so that TextDisplayName
// lands in the fourth position.
const TTableDef kTextsDef{kTextFields, nullptr, nullptr, TextDisplayName};
// Languages declare no fields and no callbacks, so the language that CreateGame adds starts as a
// bare object.
const TTableDef kLanguagesDef{};
const TTableDef kLoadingsDef{kLoadingFields};
