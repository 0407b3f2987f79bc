// The tables of interfaces, buttons, fonts, cursors and interface classes.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "data/game/game_tables.h"
#include "data/game/decl_children.h"
#include "data/linkdatabase.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kInterfaceFields[] = {
    {fInterfaceScrollStepSize, ftInt, -2, 2, -1, -1, 100, -1},
    {fInterfaceSprite, ftSprite, -2, 0, 18, -1, -1, -1},
    {fInterfaceButtons, ftLinkList, eButtons, 0, 1, -1, -1, -1},
    {fInterfaceStandardCommand, ftLink, -2, 2, 23, -1, 100, -1},
    {fInterfaceOffset, ftPoint, -2, 2, 23, -1, 100, -1},
    {fInterfaceDisplacement, ftInt, -2, 2, 23, -1, 100, -1},
    {fInterfaceActionTextFont, ftLink, -2, 0, 23, -1, -1, -1},
    {fInterfaceActionTextRect, ftRect, -2, 0, 23, -1, -1, -1},
    {fInterfaceTextOnScreen, ftBool, -2, 0, 40, 99, -1, -1},
    {fInterfaceSize, ftInt, -2, 2, 23, -1, 100, -1},
    {fInterfaceBorder, ftPointList, -2, 0, 23, -1, -1, -1},
    {fInterfaceLeaveAction, ftLink, -2, 0, 40, -1, -1, -1},
    {fInterfaceConditions, ftLinkList, eConditions, 0, 41, -1, -1, -1},
    {fInterfaceValues, ftLinkList, eValues, 0, 41, -1, -1, -1},
    {fInterfaceItems, ftLinkList, -2, 1, -1, -1, 100, 114},
    {fInterfaceItemsScrollPosition, ftInt, -2, 1, -1, -1, 100, -1},
    {fInterfaceActive, ftBool, -2, 2, 99, 114, 100, 114},
    {fInterfaceVisible, ftBool, -2, 1, -1, -1, 100, -1},
    {fInterfaceVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fInterfaceDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fInterfaceTimeToDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fInterfaceActiveCommand, ftLink, -2, 1, 1, -1, -1, -1},
    {fInterfaceDrawActionText, ftBool, -2, 0, 99, -1, -1, -1},
    {fInterfaceInterfaceClass, ftLink, -2, 0, 114, -1, -1, -1},
    {fInterfacePosition, ftPoint, -2, 1, -1, -1, 128, -1},
    {fInterfaceShowAlways, ftBool, -2, 0, 176, -1, -1, -1},
    {fInterfaceMatrixId, ftInt, -2, 1, -1, -1, 180, -1},
    {fInterfaceComponents, ftLinkList, eComponents, 0, 197, -1, -1, -1},
};

// Kind 0 rows use only the first version range and kind 1 rows only the second, which holds
// savegame versions. A range includes its start and excludes its end, and an end of -1 leaves it
// open. That lets one field take over from another: fButtonUseOnOwnCharacter covers 40 to 99 and
// fButtonUseOnCurrentCharacter begins at 100. A link row with -2 names no table, so code that
// follows the link has to take the table from the stored key.
constexpr TFieldDecl kButtonFields[] = {
    {fButtonAction, ftInt, -2, 0, -1, 100, -1, -1},
    {fButtonActiveSprite, ftLink, -2, 0, 25, -1, -1, -1},
    {fButtonInactiveSprite, ftLink, -2, 0, 25, -1, -1, -1},
    {fButtonCursor, ftLink, -2, 0, 15, -1, -1, -1},
    {fButtonName, ftLink, -2, 0, 23, -1, -1, -1},
    {fButtonConjunction, ftLink, -2, 0, 23, -1, -1, -1},
    {fButtonType, ftInt, -2, 0, 23, -1, -1, -1},
    {fButtonCommandType, ftInt, -2, 0, 100, -1, -1, -1},
    {fButtonUse, ftInt, -2, 0, 24, -1, -1, -1},
    {fButtonUseOnOwnCharacter, ftBool, -2, 0, 40, 100, -1, -1},
    {fButtonUseOnCurrentCharacter, ftBool, -2, 0, 100, -1, -1, -1},
    {fButtonPolygon, ftPointList, -2, 0, 41, -1, -1, -1},
    {fButtonActions, ftLinkList, eActions, 0, 41, -1, -1, -1},
    {fButtonCondition, ftLink, -2, 0, 43, -1, -1, -1},
    {fButtonConditionNegate, ftBool, -2, 0, 43, -1, -1, -1},
    {fButtonAnimation, ftLink, -2, 0, 43, -1, -1, -1},
    {fButtonAnimations, ftLinkList, eAnimations, 0, 43, -1, -1, -1},
    {fButtonDraggable, ftBool, -2, 0, 53, -1, -1, -1},
    {fButtonGroup, ftLinkList, eButtons, 0, 60, -1, -1, -1},
    {fButtonRotation, ftFloat, -2, 1, -1, -1, 180, -1},
    {fButtonRotationCenter, ftPoint, -2, 1, -1, -1, 180, -1},
    {fButtonShaderSet, ftInt, -2, 1, -1, -1, 180, -1},
    {fButtonScale, ftFloat, -2, 1, -1, -1, 180, -1},
    {fButtonMatrixId, ftInt, -2, 1, -1, -1, 180, -1},
    {fButtonScaleX, ftFloat, -2, 1, -1, -1, 180, -1},
    {fButtonScaleY, ftFloat, -2, 1, -1, -1, 180, -1},
    {fButtonValue, ftLink, eValues, 0, 194, -1, -1, -1},
    {fButtonValueOperator, ftInt, -2, 0, 194, -1, -1, -1},
    {fButtonValueInt, ftInt, -2, 0, 194, -1, -1, -1},
    {fButtonVisibility, ftInt, -2, 1, -1, -1, 195, -1},
    {fButtonComponents, ftLinkList, eComponents, 0, 197, -1, -1, -1},
    {fButtonOffset, ftPoint, -2, 1, -1, -1, 200, -1},
};

// Every row is kind 0 with an empty second range, so a font has no savegame state and its table
// needs no start function. The rows that begin at 171 belong to the TrueType variant and stand
// beside the older sprite font's fields, with fFontTrueTypeFont telling the two apart.
constexpr TFieldDecl kFontFields[] = {
    {fFontSprite, ftSprite, -2, 0, 23, -1, -1, -1},
    {fFontLetters, ftRectList, -2, 0, 1, -1, -1, -1},
    {fFontAlphabet, ftString, -2, 0, 23, -1, -1, -1},
    {fFontLetterSpacing, ftInt, -2, 0, 23, -1, -1, -1},
    {fVerticalLetterSpacing, ftInt, -2, 0, 42, -1, -1, -1},
    {fFontSpaceWidth, ftInt, -2, 0, 100, -1, -1, -1},
    {fFontAutoLineBreak, ftBool, -2, 0, 100, -1, -1, -1},
    {fFontLineWidth, ftInt, -2, 0, 100, -1, -1, -1},
    {fFontKerning, ftString, -2, 0, 138, -1, -1, -1},
    {fFontTrueTypeFont, ftBool, -2, 0, 171, -1, -1, -1},
    {fFontFont, ftLink, -2, 0, 171, -1, -1, -1},
    {fFontTrueTypeFontPath, ftPath, -2, 0, 171, -1, -1, -1},
    {fFontSize, ftFloat, -2, 0, 171, -1, -1, -1},
    {fFontColor, ftInt, -2, 0, 171, -1, -1, -1},
    {fFontBorder, ftBool, -2, 0, 171, -1, -1, -1},
    {fFontBorderColor, ftInt, -2, 0, 171, -1, -1, -1},
    {fFontBorderSize, ftFloat, -2, 0, 171, -1, -1, -1},
    {fFontShadow, ftBool, -2, 0, 171, -1, -1, -1},
    {fFontShadowOffset, ftPoint, -2, 0, 171, -1, -1, -1},
};

// The two sprite lists end where the two animation links begin: version 98 still has the lists,
// version 99 has the animations. CreateCursor therefore fills only the animation links.
constexpr TFieldDecl kCursorFields[] = {
    {fCursorSpritesActive, ftSpriteList, -2, 0, 18, 99, -1, -1},
    {fCursorSpritesInActive, ftSpriteList, -2, 0, 18, 99, -1, -1},
    {fCursorActiveAnimation, ftLink, -2, 0, 99, -1, -1, -1},
    {fCursorInactiveAnimation, ftLink, -2, 0, 99, -1, -1, -1},
    {fCursorHotspot, ftPoint, -2, 0, 18, 100, -1, -1},
};

// The range starts at 114, the same version in which fInterfaceInterfaceClass starts, so the class
// objects and the links to them appear together.
constexpr TFieldDecl kInterfaceClassFields[] = {
    {fInterfaceClassName, ftString, -2, 0, 114, -1, -1, -1},
};

// A new interface takes the game's first interface class, when the game has any.
void CreateInterface(TQuenvalineObject* o) {
  // The displacement and the scroll step are kind 2, with a range in both columns. They are set
  // only at creation, because a start function that set them would overwrite values read from a
  // project file.
  o->SetInt(fInterfaceDisplacement, eInterfaceDisplacementBottom, 2);
  o->SetInt(fInterfaceScrollStepSize, 1, 2);
  o->SetBool(fInterfaceVisible, true, 2);
  // An object without a database leaves game null, and the condition below then skips the class
  // link.
  TLinkDatabase* database = o->GetDatabase();
  // The game object is looked up under the fixed id 1 in its table.
  TQuenvalineObject* game = database ? database->FindObject(TObjectKey(1, eGame)) : nullptr;
  // Get(0) is reached only after GetLinkList has reported a result, so an empty list is never
  // indexed. The order asked for decides which class counts as the first.
  TQelObjList classes;
  if (game && game->GetLinkList(fGameInterfaceClasses, kByObjectOrder, classes))
    o->SetLink(fInterfaceInterfaceClass, classes.Get(0)->GetKey(), false);
}

// Each field set here is kind 1 and has no first range, so resetting it cannot destroy anything a
// project file supplied. Keep it that way when adding lines, and put defaults for project data in
// CreateInterface.
void StartInterface(TQuenvalineObject* o) {
  o->SetBool(fInterfaceVisible, true, 2);
  // The current and the target visibility start equal, and the remaining time starts at 0, so a
  // fresh interface has no fade pending. Change the three together.
  o->SetInt(fInterfaceVisibility, 100, 2);
  o->SetInt(fInterfaceDestVisibility, 100, 2);
  o->SetInt(fInterfaceTimeToDestVisibility, 0, 2);
  o->SetInt(fInterfaceItemsScrollPosition, 0, 2);
  o->SetInt(fInterfaceMatrixId, 1, 1);
}

// These nine calls cover exactly the kind 1 rows of kButtonFields. A new run-time field of a
// button needs both a row there and a start value here.
void StartButton(TQuenvalineObject* o) {
  o->SetInt(fButtonVisibility, 100, 1);
  // A rotation of 0 leaves a picture unturned whatever its centre is.
  o->SetFloat(fButtonRotation, 0.0f, 1);
  o->SetPoint(fButtonRotationCenter, TPoint(-1, -1), 1);
  o->SetInt(fButtonShaderSet, -1, 1);
  // The common factor and the two axis factors all start at 1, so multiplying them in any
  // combination leaves the size unchanged.
  o->SetFloat(fButtonScale, 1.0f, 1);
  o->SetFloat(fButtonScaleX, 1.0f, 1);
  o->SetFloat(fButtonScaleY, 1.0f, 1);
  o->SetInt(fButtonMatrixId, 1, 1);
  o->SetPoint(fButtonOffset, TPoint(0, 0), 1);
}

// The sprite, letter rectangles, kerning, linked font and TrueType path get no default here, so
// code using a new font must expect them to be unset.
void CreateFont(TQuenvalineObject* o) {
  // The TrueType settings below get values although the flag is off, so a font that is switched
  // over later already has a size, colours, border and shadow.
  o->SetBool(fFontTrueTypeFont, false, 1);
  o->SetFloat(fFontSize, 12.0f, 1);
  // White text over a black border. Both colours have equal channels, so these defaults do not
  // show which order the channels are packed in; check that before adding another colour.
  o->SetInt(fFontColor, 0xFFFFFF, 1);
  o->SetBool(fFontBorder, true, 1);
  o->SetInt(fFontBorderColor, 0, 1);
  o->SetFloat(fFontBorderSize, 2.0f, 1);
  o->SetBool(fFontShadow, true, 1);
  o->SetPoint(fFontShadowOffset, TPoint(1, 1), 1);
  // The 62 characters are 26 small letters, 26 capitals and 10 digits. The space is not among them
  // and gets its width from fFontSpaceWidth.
  o->SetStringRaw(fFontAlphabet, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1);
  o->SetInt(fFontLetterSpacing, -4, 1);
  o->SetInt(fVerticalLetterSpacing, 3, 1);
  o->SetInt(fFontSpaceWidth, 10, 1);
  o->SetBool(fFontAutoLineBreak, false, 1);
  o->SetInt(fFontLineWidth, 100, 1);
}

// The rows for these four links name no table in kButtonFields, so the table of each child has to
// be given here and must suit the field: texts for the name and conjunction, sprites for the two
// states.
void CreateButton(TQuenvalineObject* o) {
  CreateChildObject(o, eTexts, fButtonName);
  CreateChildObject(o, eTexts, fButtonConjunction);
  CreateChildObject(o, eSprites, fButtonActiveSprite);
  CreateChildObject(o, eSprites, fButtonInactiveSprite);
  o->SetInt(fButtonType, eButtonActionArea, 1);
  o->SetInt(fButtonCommandType, eButtonNormal, 1);
  o->SetInt(fButtonUse, eUseOnObjects, 1);
  o->SetBool(fButtonDraggable, false, 1);
}

void CreateCursor(TQuenvalineObject* o) {
  CreateChildObject(o, eAnimations, fCursorActiveAnimation);
  CreateChildObject(o, eAnimations, fCursorInactiveAnimation);
}

}  // namespace

// The initialisers are positional: fields, creation function, start function. Both functions have
// the same signature, so swapping them would still compile, and project values would then be
// replaced by creation defaults.
const TTableDef kInterfacesDef{kInterfaceFields, CreateInterface, StartInterface};
const TTableDef kButtonsDef{kButtonFields, CreateButton, StartButton};
// A table with no run-time state leaves out the start function, and one that needs no defaults
// leaves out both, as kInterfaceClassesDef does.
const TTableDef kFontsDef{kFontFields, CreateFont};
const TTableDef kCursorsDef{kCursorFields, CreateCursor};
const TTableDef kInterfaceClassesDef{kInterfaceClassFields};
