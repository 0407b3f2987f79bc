// The tables of interfaces, buttons, fonts, cursors and interface classes.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/linkdatabase.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kInterfaceFields[] = {
    {138, ftInt, -2, 2, -1, -1, 100, -1},                // InterfaceScrollStepSize
    {238, ftSprite, -2, 0, 18, -1, -1, -1},              // InterfaceSprite
    {140, ftLinkList, eButtons, 0, 1, -1, -1, -1},       // InterfaceButtons
    {298, ftLink, -2, 2, 23, -1, 100, -1},               // InterfaceStandardCommand
    {302, ftPoint, -2, 2, 23, -1, 100, -1},              // InterfaceOffset
    {314, ftInt, -2, 2, 23, -1, 100, -1},                // InterfaceDisplacement
    {320, ftLink, -2, 0, 23, -1, -1, -1},                // InterfaceActionTextFont
    {319, ftRect, -2, 0, 23, -1, -1, -1},                // InterfaceActionTextRect
    {389, ftBool, -2, 0, 40, 99, -1, -1},                // InterfaceTextOnScreen
    {324, ftInt, -2, 2, 23, -1, 100, -1},                // InterfaceSize
    {325, ftPointList, -2, 0, 23, -1, -1, -1},           // InterfaceBorder
    {388, ftLink, -2, 0, 40, -1, -1, -1},                // InterfaceLeaveAction
    {452, ftLinkList, eConditions, 0, 41, -1, -1, -1},   // InterfaceConditions
    {453, ftLinkList, eValues, 0, 41, -1, -1, -1},       // InterfaceValues
    {608, ftLinkList, -2, 1, -1, -1, 100, 114},          // InterfaceItems
    {609, ftInt, -2, 1, -1, -1, 100, -1},                // InterfaceItemsScrollPosition
    {586, ftBool, -2, 2, 99, 114, 100, 114},             // InterfaceActive
    {606, ftBool, -2, 1, -1, -1, 100, -1},               // InterfaceVisible
    {603, ftInt, -2, 1, -1, -1, 100, -1},                // InterfaceVisibility
    {604, ftInt, -2, 1, -1, -1, 100, -1},                // InterfaceDestVisibility
    {605, ftInt, -2, 1, -1, -1, 100, -1},                // InterfaceTimeToDestVisibility
    {607, ftLink, -2, 1, 1, -1, -1, -1},                 // InterfaceActiveCommand
    {587, ftBool, -2, 0, 99, -1, -1, -1},                // InterfaceDrawActionText
    {659, ftLink, -2, 0, 114, -1, -1, -1},               // InterfaceInterfaceClass
    {688, ftPoint, -2, 1, -1, -1, 128, -1},              // InterfacePosition
    {789, ftBool, -2, 0, 176, -1, -1, -1},               // InterfaceShowAlways
    {802, ftInt, -2, 1, -1, -1, 180, -1},                // InterfaceMatrixId
    {908, ftLinkList, eComponents, 0, 197, -1, -1, -1},  // InterfaceComponents
};

constexpr TFieldDecl kButtonFields[] = {
    {153, ftInt, -2, 0, -1, 100, -1, -1},                // ButtonAction
    {342, ftLink, -2, 0, 25, -1, -1, -1},                // ButtonActiveSprite
    {343, ftLink, -2, 0, 25, -1, -1, -1},                // ButtonInactiveSprite
    {229, ftLink, -2, 0, 15, -1, -1, -1},                // ButtonCursor
    {295, ftLink, -2, 0, 23, -1, -1, -1},                // ButtonName
    {296, ftLink, -2, 0, 23, -1, -1, -1},                // ButtonConjunction
    {297, ftInt, -2, 0, 23, -1, -1, -1},                 // ButtonType
    {612, ftInt, -2, 0, 100, -1, -1, -1},                // ButtonCommandType
    {336, ftInt, -2, 0, 24, -1, -1, -1},                 // ButtonUse
    {387, ftBool, -2, 0, 40, 100, -1, -1},               // ButtonUseOnOwnCharacter
    {613, ftBool, -2, 0, 100, -1, -1, -1},               // ButtonUseOnCurrentCharacter
    {454, ftPointList, -2, 0, 41, -1, -1, -1},           // ButtonPolygon
    {455, ftLinkList, eActions, 0, 41, -1, -1, -1},      // ButtonActions
    {543, ftLink, -2, 0, 43, -1, -1, -1},                // ButtonCondition
    {544, ftBool, -2, 0, 43, -1, -1, -1},                // ButtonConditionNegate
    {545, ftLink, -2, 0, 43, -1, -1, -1},                // ButtonAnimation
    {546, ftLinkList, eAnimations, 0, 43, -1, -1, -1},   // ButtonAnimations
    {567, ftBool, -2, 0, 53, -1, -1, -1},                // ButtonDraggable
    {584, ftLinkList, eButtons, 0, 60, -1, -1, -1},      // ButtonGroup
    {796, ftFloat, -2, 1, -1, -1, 180, -1},              // ButtonRotation
    {797, ftPoint, -2, 1, -1, -1, 180, -1},              // ButtonRotationCenter
    {798, ftInt, -2, 1, -1, -1, 180, -1},                // ButtonShaderSet
    {799, ftFloat, -2, 1, -1, -1, 180, -1},              // ButtonScale
    {800, ftInt, -2, 1, -1, -1, 180, -1},                // ButtonMatrixId
    {814, ftFloat, -2, 1, -1, -1, 180, -1},              // ButtonScaleX
    {815, ftFloat, -2, 1, -1, -1, 180, -1},              // ButtonScaleY
    {882, ftLink, eValues, 0, 194, -1, -1, -1},          // ButtonValue
    {883, ftInt, -2, 0, 194, -1, -1, -1},                // ButtonValueOperator
    {884, ftInt, -2, 0, 194, -1, -1, -1},                // ButtonValueInt
    {888, ftInt, -2, 1, -1, -1, 195, -1},                // ButtonVisibility
    {906, ftLinkList, eComponents, 0, 197, -1, -1, -1},  // ButtonComponents
    {916, ftPoint, -2, 1, -1, -1, 200, -1},              // ButtonOffset
};

constexpr TFieldDecl kFontFields[] = {
    {248, ftSprite, -2, 0, 23, -1, -1, -1},   // FontSprite
    {143, ftRectList, -2, 0, 1, -1, -1, -1},  // FontLetters
    {249, ftString, -2, 0, 23, -1, -1, -1},   // FontAlphabet
    {250, ftInt, -2, 0, 23, -1, -1, -1},      // FontLetterSpacing
    {540, ftInt, -2, 0, 42, -1, -1, -1},      // VerticalLetterSpacing
    {623, ftInt, -2, 0, 100, -1, -1, -1},     // FontSpaceWidth
    {634, ftBool, -2, 0, 100, -1, -1, -1},    // FontAutoLineBreak
    {635, ftInt, -2, 0, 100, -1, -1, -1},     // FontLineWidth
    {703, ftString, -2, 0, 138, -1, -1, -1},  // FontKerning
    {769, ftBool, -2, 0, 171, -1, -1, -1},    // FontTrueTypeFont
    {770, ftLink, -2, 0, 171, -1, -1, -1},    // FontFont
    {771, ftPath, -2, 0, 171, -1, -1, -1},    // FontTrueTypeFontPath
    {772, ftFloat, -2, 0, 171, -1, -1, -1},   // FontSize
    {773, ftInt, -2, 0, 171, -1, -1, -1},     // FontColor
    {774, ftBool, -2, 0, 171, -1, -1, -1},    // FontBorder
    {775, ftInt, -2, 0, 171, -1, -1, -1},     // FontBorderColor
    {776, ftFloat, -2, 0, 171, -1, -1, -1},   // FontBorderSize
    {777, ftBool, -2, 0, 171, -1, -1, -1},    // FontShadow
    {778, ftPoint, -2, 0, 171, -1, -1, -1},   // FontShadowOffset
};

constexpr TFieldDecl kCursorFields[] = {
    {240, ftSpriteList, -2, 0, 18, 99, -1, -1},  // CursorSpritesActive
    {241, ftSpriteList, -2, 0, 18, 99, -1, -1},  // CursorSpritesInActive
    {647, ftLink, -2, 0, 99, -1, -1, -1},        // CursorActiveAnimation
    {648, ftLink, -2, 0, 99, -1, -1, -1},        // CursorInactiveAnimation
    {239, ftPoint, -2, 0, 18, 100, -1, -1},      // CursorHotspot
};

constexpr TFieldDecl kInterfaceClassFields[] = {
    {660, ftString, -2, 0, 114, -1, -1, -1},  // InterfaceClassName
};

// A new interface takes the game's first interface class, when the game has any.
void CreateInterface(TQuenvalineObject* o) {
  o->SetInt(314, 1, 2);      // InterfaceDisplacement: bottom
  o->SetInt(138, 1, 2);      // InterfaceScrollStepSize
  o->SetBool(606, true, 2);  // InterfaceVisible
  TLinkDatabase* database = o->GetDatabase();
  TQuenvalineObject* game = database ? database->FindObject(TObjectKey(1, eGame)) : nullptr;
  TQelObjList classes;
  if (game && game->GetLinkList(661, 1, classes))     // GameInterfaceClasses
    o->SetLink(659, classes.Get(0)->GetKey(), false);  // InterfaceInterfaceClass
}

void StartInterface(TQuenvalineObject* o) {
  o->SetBool(606, true, 2);  // InterfaceVisible
  o->SetInt(603, 100, 2);    // InterfaceVisibility
  o->SetInt(604, 100, 2);    // InterfaceDestVisibility
  o->SetInt(605, 0, 2);      // InterfaceTimeToDestVisibility
  o->SetInt(609, 0, 2);      // InterfaceItemsScrollPosition
  o->SetInt(802, 1, 1);      // InterfaceMatrixId
}

void StartButton(TQuenvalineObject* o) {
  o->SetInt(888, 100, 1);              // ButtonVisibility
  o->SetFloat(796, 0.0f, 1);           // ButtonRotation
  o->SetPoint(797, TPoint(-1, -1), 1); // ButtonRotationCenter
  o->SetInt(798, -1, 1);               // ButtonShaderSet
  o->SetFloat(799, 1.0f, 1);           // ButtonScale
  o->SetFloat(814, 1.0f, 1);           // ButtonScaleX
  o->SetFloat(815, 1.0f, 1);           // ButtonScaleY
  o->SetInt(800, 1, 1);                // ButtonMatrixId
  o->SetPoint(916, TPoint(0, 0), 1);   // ButtonOffset
}

void CreateFont(TQuenvalineObject* o) {
  o->SetBool(769, false, 1);           // FontTrueTypeFont
  o->SetFloat(772, 12.0f, 1);          // FontSize
  o->SetInt(773, 0xFFFFFF, 1);         // FontColor
  o->SetBool(774, true, 1);            // FontBorder
  o->SetInt(775, 0, 1);                // FontBorderColor
  o->SetFloat(776, 2.0f, 1);           // FontBorderSize
  o->SetBool(777, true, 1);            // FontShadow
  o->SetPoint(778, TPoint(1, 1), 1);   // FontShadowOffset
  o->SetStringRaw(249, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1);  // FontAlphabet
  o->SetInt(250, -4, 1);               // FontLetterSpacing
  o->SetInt(540, 3, 1);                // VerticalLetterSpacing
  o->SetInt(623, 10, 1);               // FontSpaceWidth
  o->SetBool(634, false, 1);           // FontAutoLineBreak
  o->SetInt(635, 100, 1);              // FontLineWidth
}

}  // namespace

const TTableDef kInterfacesDef{kInterfaceFields, CreateInterface, StartInterface};
const TTableDef kButtonsDef{kButtonFields, nullptr, StartButton};
const TTableDef kFontsDef{kFontFields, CreateFont};
const TTableDef kCursorsDef{kCursorFields};
const TTableDef kInterfaceClassesDef{kInterfaceClassFields};
