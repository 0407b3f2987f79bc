// The tables of characters, outfits, comment sets and comment-set entries.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kCharacterFields[] = {
    {271, ftLink, -2, 0, 23, -1, -1, -1},                // CharacterName
    {272, ftPath, -2, 2, 23, -1, -1, -1},                // CharacterWalkingSound
    {585, ftLinkList, eInterfaces, 0, 2, -1, -1, -1},    // CharacterInterfaces
    {275, ftLink, -2, 0, 23, -1, -1, -1},                // CharacterFont
    {276, ftLink, -2, 2, 23, -1, -1, -1},                // CharacterCurrentOutfit
    {277, ftLink, -2, 2, 23, -1, -1, -1},                // CharacterCurrentCommentSet
    {283, ftLink, -2, 0, 23, -1, -1, -1},                // CharacterDialogCursor
    {278, ftLinkList, eDialogs, 0, 23, -1, -1, -1},      // CharacterDialogs
    {279, ftLinkList, eTexts, 0, 23, 32, -1, -1},        // CharacterTexts
    {280, ftLinkList, eActions, 0, 23, -1, -1, -1},      // CharacterActions
    {281, ftLinkList, eOutfits, 0, 23, -1, -1, -1},      // CharacterOutfits
    {282, ftLinkList, eCommentSets, 0, 23, -1, -1, -1},  // CharacterCommentSets
    {311, ftLink, -2, 0, 23, -1, -1, -1},                // CharacterStartObject
    {334, ftLinkList, eValues, 0, 24, -1, -1, -1},       // CharacterValues
    {331, ftLinkList, eConditions, 0, 24, -1, -1, -1},   // CharacterConditions
    {456, ftBool, -2, 0, 41, -1, -1, -1},                // CharacterScale
    {457, ftLink, -2, 0, 41, -1, -1, -1},                // CharacterActiveDialogFont
    {581, ftLink, -2, 0, 57, -1, -1, -1},                // CharacterInactiveDialogFont
    {458, ftRect, -2, 0, 41, -1, -1, -1},                // CharacterDialogArea
    {459, ftSprite, -2, 0, 41, -1, -1, -1},              // CharacterDialogActiveScrollUp
    {460, ftSprite, -2, 0, 41, -1, -1, -1},              // CharacterDialogInactiveScrollUp
    {461, ftSprite, -2, 0, 41, -1, -1, -1},              // CharacterDialogActiveScrollDown
    {462, ftSprite, -2, 0, 41, -1, -1, -1},              // CharacterDialogInactiveScrollDown
    {463, ftSprite, -2, 0, 41, -1, -1, -1},              // CharacterDialogSprite
    {464, ftInt, -2, 0, 41, -1, -1, -1},                 // CharacterDialogVerticalSpace
    {502, ftBool, -2, 1, 1, -1, -1, -1},                 // CharacterActive
    {503, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterScene
    {504, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterFollowCharacter
    {505, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterActionCharacter
    {506, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterFollowAction
    {507, ftInt, -2, 1, 1, -1, -1, -1},                  // CharacterFollowReachDistance
    {508, ftInt, -2, 1, 1, -1, -1, -1},                  // CharacterAnimState
    {599, ftInt, -2, 1, 1, -1, -1, -1},                  // CharacterDirection
    {511, ftInt, -2, 1, 1, -1, -1, -1},                  // CharacterState
    {512, ftPoint, -2, 1, 1, -1, -1, -1},                // CharacterPosition
    {513, ftPoint, -2, 1, 1, -1, -1, -1},                // CharacterDestination
    {515, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterDestinationObject
    {517, ftLink, -2, 1, 1, -1, -1, -1},                 // CharacterActiveCommand
    {598, ftLink, -2, 1, -1, -1, 100, 114},              // CharacterInterfaceWithItems
    {553, ftInt, -2, 1, -1, -1, 47, 100},                // CharacterAlpha
    {554, ftInt, -2, 1, -1, -1, 47, 100},                // CharacterDestAlpha
    {555, ftInt, -2, 1, -1, -1, 47, 100},                // CharacterTimeToDestAlpha
    {564, ftInt, -2, 1, -1, -1, 51, -1},                 // CharacterAnimIndex
    {566, ftInt, -2, 2, 52, -1, 52, -1},                 // CharacterScaleFactor
    {595, ftInt, -2, 1, -1, -1, 100, -1},                // CharacterVisibility
    {596, ftInt, -2, 1, -1, -1, 100, -1},                // CharacterDestVisibility
    {597, ftInt, -2, 1, -1, -1, 100, -1},                // CharacterTimeToDestVisibility
    {663, ftLinkList, eObjects, 1, -1, -1, 114, -1},     // CharacterItems
    {664, ftInt, -2, 1, -1, -1, 115, -1},                // CharacterTint
    {734, ftPoint, -2, 2, 149, -1, 148, -1},             // CharacterActionDestPosition
    {749, ftFloat, -2, 1, -1, -1, 158, -1},              // CharacterSize
    {793, ftInt, -2, 1, -1, -1, 178, -1},                // CharacterMatrixId
    {795, ftInt, -2, 1, -1, -1, 179, -1},                // CharacterShaderSet
    {801, ftBool, -2, 1, -1, -1, 180, -1},               // CharacterLightmapActive
    {839, ftBool, -2, 0, 186, -1, -1, -1},               // CharacterHarmonizeWalkAnimations
    {855, ftLink, -2, 2, -1, -1, 188, -1},               // CharacterAudioBus
    {907, ftLinkList, eComponents, 0, 197, -1, -1, -1},  // CharacterComponents
};

// Rows of kind 2 live in both project files and savegames and can carry a range for each: 710
// begins at project version 140 but at savegame version 144. The end is exclusive, so 753 and 754,
// from 161 to 162, exist in version 161 alone. The shadow rows 719 and 720 end at 160 on both
// sides, where 750, 751 and 752 begin.
constexpr TFieldDecl kOutfitFields[] = {
    {267, ftLinkList, eAnimations, 0, 1, -1, -1, -1},    // OutfitWalkAnimations
    {268, ftLinkList, eAnimations, 0, 1, -1, -1, -1},    // OutfitTalkAnimations
    {321, ftLinkList, eAnimations, 0, 1, -1, -1, -1},    // OutfitRandomAnimations
    {269, ftLinkList, eAnimations, 0, 1, -1, -1, -1},    // OutfitCharacterAnimations
    {383, ftLinkList, eAnimations, 0, 38, -1, -1, -1},   // OutfitStandingAnimations
    {270, ftInt, -2, 2, 1, -1, -1, -1},                  // OutfitCharacterSpeed
    {708, ftPath, -2, 0, 140, -1, -1, -1},               // OutfitModel
    {709, ftFloat, -2, 0, 140, 142, -1, -1},             // OutfitCameraDistance
    {710, ftInt, -2, 2, 140, -1, 144, -1},               // OutfitCameraHeight
    {711, ftInt, -2, 2, 140, -1, 144, -1},               // OutfitCameraAngle
    {712, ftBool, -2, 2, 140, -1, 144, -1},              // OutfitUseLight
    {713, ftFloat, -2, 2, 140, -1, 144, -1},             // OutfitLightPosX
    {714, ftFloat, -2, 2, 140, -1, 144, -1},             // OutfitLightPosY
    {715, ftFloat, -2, 2, 140, -1, 144, -1},             // OutfitLightPosZ
    {716, ftInt, -2, 2, 140, -1, 144, -1},               // OutfitLightColor
    {718, ftInt, -2, 2, 142, -1, 144, -1},               // OutfitModelScaleFactor
    {719, ftBool, -2, 2, 142, 160, 144, 160},            // OutfitModelShowShadow
    {720, ftInt, -2, 2, 142, 160, 144, 160},             // OutfitModelShadowTranslucency
    {721, ftBool, -2, 2, 142, -1, 144, -1},              // OutfitModelUseToonShading
    {722, ftInt, -2, 2, 142, -1, 144, -1},               // OutfitModelToonNuances
    {723, ftBool, -2, 2, 142, -1, 144, -1},              // OutfitModelShowOutline
    {724, ftInt, -2, 2, 142, -1, 144, -1},               // OutfitModelOutlineColor
    {725, ftInt, -2, 2, 142, -1, 144, -1},               // OutfitModelOutlineWidth
    {728, ftPathList, -2, 0, 143, -1, -1, -1},           // OutfitModelTextures
    {729, ftInt, -2, 2, 144, -1, 144, -1},               // OutfitAmbientLightColor
    {750, ftInt, -2, 2, 160, -1, 160, -1},               // OutfitModelShadowVisibility
    {753, ftFloatList, -2, 0, 161, 162, -1, -1},         // OutfitWalkCycleCurve
    {754, ftIntList, -2, 0, 161, 162, -1, -1},           // OutfitWalkCyclePoints
    {756, ftInt, -2, 0, 163, -1, -1, -1},                // OutfitRandomMinTime
    {757, ftInt, -2, 0, 163, -1, -1, -1},                // OutfitRandomMaxTime
    {751, ftInt, -2, 0, 160, -1, -1, -1},                // OutfitModelShadow
    {752, ftInt, -2, 0, 160, -1, -1, -1},                // OutfitModelAmbientOcclusion
    {762, ftBool, -2, 0, 168, -1, -1, -1},               // OutfitSlideWalkAnimation
    {807, ftPathList, -2, 0, 180, -1, -1, -1},           // OutfitModelFiles
    {810, ftLinkList, eAnimations, 0, 180, -1, -1, -1},  // OutfitTurnAnimations
    {867, ftInt, -2, 0, 190, -1, -1, -1},                // OutfitModelTurnSpeed
};

// The two lists meet at version 48: up to 47 a set holds texts directly through 264, from 48 it
// holds entries through 557, each of which links to its text. No version has both.
constexpr TFieldDecl kCommentSetFields[] = {
    {264, ftLinkList, eTexts, 0, -1, 48, -1, -1},              // CommentSetElements
    {557, ftLinkList, eCommentSetEntries, 0, 48, -1, -1, -1},  // CommentSetEntries
};

constexpr TFieldDecl kCommentSetEntryFields[] = {
    {559, ftLink, -2, 0, 1, -1, -1, -1},  // CommentSetEntryText
    {560, ftLink, -2, 0, 1, -1, -1, -1},  // CommentSetEntryCommand
};

// The run-time state of a character, after creation and after reading a project file.
void StartCharacter(TQuenvalineObject* o) {
  // Every field written in this function is kind 1, so a project file can't supply it and it needs
  // a value after each load. Keep kind 0 and kind 2 fields out of here: this also runs after a
  // project has been read, so it would overwrite what was just loaded. Those defaults belong in
  // CreateCharacter.
  o->SetBool(502, true, 2);    // CharacterActive
  o->SetInt(564, 0, 2);        // CharacterAnimIndex
  // Visibility and its destination both start at 100 with no time left, so no fade is under way.
  // These three rows begin at savegame version 100, where the alpha rows 553, 554 and 555 end.
  o->SetInt(595, 100, 2);      // CharacterVisibility
  o->SetInt(596, 100, 2);      // CharacterDestVisibility
  o->SetInt(597, 0, 2);        // CharacterTimeToDestVisibility
  o->SetInt(599, 0, 2);        // CharacterDirection
  o->SetInt(507, -1, 2);       // CharacterFollowReachDistance
  // As 32 bits, -1 has every bit set, so it can't equal a 24-bit colour such as 0xFFFFFF.
  o->SetInt(664, -1, 2);       // CharacterTint
  o->SetFloat(749, 100.0f, 2); // CharacterSize
  // From here on the mode is 1, so these last three writes are notified when they change the
  // stored value; the ones above stay silent.
  o->SetInt(793, 1, 1);        // CharacterMatrixId
  o->SetInt(795, -1, 1);       // CharacterShaderSet
  o->SetBool(801, true, 1);    // CharacterLightmapActive
}

void CreateCharacter(TQuenvalineObject* o) {
  CreateChildObject(o, eTexts, 271);  // CharacterName
  const TQelObjRef outfit = CreateChildObject(o, eOutfits, 281);  // CharacterOutfits
  // The outfit has to exist before it can be the current one. If none was made, 276 gets no link
  // and the rest still runs. 276 has link table -2, so the full key is passed, and that names the
  // table as well as the object.
  if (!outfit.IsNull()) o->SetLink(276, outfit.GetKey(), true);   // CharacterCurrentOutfit
  o->SetBool(456, true, 2);               // CharacterScale
  o->SetInt(566, 100, 2);                 // CharacterScaleFactor
  o->SetInt(464, 10, 2);                  // CharacterDialogVerticalSpace
  // Both coordinates are negative, so the start value can't be mistaken for the corner (0, 0).
  o->SetPoint(734, TPoint(-1, -1), 2);    // CharacterActionDestPosition
}

// Four animations under the field, one per direction: front, back, left, right.
void CreateDirectionAnimations(TQuenvalineObject* outfit, int32_t fieldId) {
  // The angles run counterclockwise in degrees from 0 at the right: 90 points up the screen, so
  // the figure shows its back, 180 is left, and 270 points down toward the viewer, so it shows its
  // front.
  const struct {
    int32_t direction;
    const char* name;
  } kDirections[] = {{270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}};
  for (const auto& d : kDirections) {
    const TQelObjRef animation = CreateChildObject(outfit, eAnimations, fieldId);
    // Stops at the first failure and keeps what was made before: if the third creation fails,
    // front and back exist, left and right don't. The caller isn't told and carries on.
    if (animation.IsNull()) return;
    // The four animations share one field, so this angle is what tells them apart; CreateAnimation
    // gives it no value.
    animation.Get()->SetInt(285, d.direction, 1);  // AnimationDirection
    animation.Get()->SetName(d.name);
  }
}

// Asks for eight animations, four for walking and four for standing, and leaves the talk, random,
// character and turn lists alone. All plain values are written in mode 1, so each one that changes
// the stored value is notified.
void CreateOutfit(TQuenvalineObject* o) {
  o->SetInt(270, 350, 1);                 // OutfitCharacterSpeed
  o->SetBool(762, true, 1);               // OutfitSlideWalkAnimation
  CreateDirectionAnimations(o, 267);      // OutfitWalkAnimations
  CreateDirectionAnimations(o, 383);      // OutfitStandingAnimations
  o->SetInt(710, 0, 1);                   // OutfitCameraHeight
  o->SetInt(711, 0, 1);                   // OutfitCameraAngle
  o->SetFloat(713, 1.0f, 1);              // OutfitLightPosX
  o->SetFloat(714, 1.0f, 1);              // OutfitLightPosY
  o->SetFloat(715, 1.0f, 1);              // OutfitLightPosZ
  o->SetInt(716, 0x8E9999, 1);            // OutfitLightColor
  o->SetInt(718, 100, 1);                 // OutfitModelScaleFactor
  // Only the shadow rows that begin at version 160 (750, 751 and, further down, 752) get defaults;
  // 719 and 720, which end there, don't.
  o->SetInt(750, 50, 1);                  // OutfitModelShadowVisibility
  o->SetInt(751, 2, 1);                   // OutfitModelShadow
  o->SetBool(721, false, 1);              // OutfitModelUseToonShading
  // Set although toon shading starts off, so a value is already in place when 721 is switched on;
  // the outline colour and width do the same for 723.
  o->SetInt(722, 3, 1);                   // OutfitModelToonNuances
  o->SetBool(723, false, 1);              // OutfitModelShowOutline
  o->SetInt(724, 0, 1);                   // OutfitModelOutlineColor
  o->SetInt(725, 5, 1);                   // OutfitModelOutlineWidth
  o->SetInt(729, 0x667F7F, 1);            // OutfitAmbientLightColor
  o->SetInt(752, 50, 1);                  // OutfitModelAmbientOcclusion
  // The bounds are two separate ints, and nothing here ties them together: whoever changes one has
  // to keep the minimum, 10000, at or below the maximum, 30000.
  o->SetInt(756, 10000, 1);               // OutfitRandomMinTime
  o->SetInt(757, 30000, 1);               // OutfitRandomMaxTime
  o->SetInt(867, 100, 1);                 // OutfitModelTurnSpeed
}

// Gives the entry its text object and leaves the command link 560 unset. The returned reference is
// dropped, so if no text could be made, the entry simply has none.
void CreateCommentSetEntry(TQuenvalineObject* o) { CreateChildObject(o, eTexts, 559); }  // CommentSetEntryText

}  // namespace

// The third slot holds the function that sets the run-time state; without it the kind 1 fields
// would get no start values, as CreateCharacter doesn't write them.
const TTableDef kCharactersDef{kCharacterFields, CreateCharacter, StartCharacter};
// No third function is needed: the outfit rows are all kind 0 or 2, so none depends on run-time
// values being put back after a project is read.
const TTableDef kOutfitsDef{kOutfitFields, CreateOutfit};
const TTableDef kCommentSetsDef{kCommentSetFields};
const TTableDef kCommentSetEntriesDef{kCommentSetEntryFields, CreateCommentSetEntry};
