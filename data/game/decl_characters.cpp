// The tables of characters, outfits, comment sets and comment-set entries.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kCharacterFields[] = {
    {fCharacterName, ftLink, -2, 0, 23, -1, -1, -1},
    {fCharacterWalkingSound, ftPath, -2, 2, 23, -1, -1, -1},
    {fCharacterInterfaces, ftLinkList, eInterfaces, 0, 2, -1, -1, -1},
    {fCharacterFont, ftLink, -2, 0, 23, -1, -1, -1},
    {fCharacterCurrentOutfit, ftLink, -2, 2, 23, -1, -1, -1},
    {fCharacterCurrentCommentSet, ftLink, -2, 2, 23, -1, -1, -1},
    {fCharacterDialogCursor, ftLink, -2, 0, 23, -1, -1, -1},
    {fCharacterDialogs, ftLinkList, eDialogs, 0, 23, -1, -1, -1},
    {fCharacterTexts, ftLinkList, eTexts, 0, 23, 32, -1, -1},
    {fCharacterActions, ftLinkList, eActions, 0, 23, -1, -1, -1},
    {fCharacterOutfits, ftLinkList, eOutfits, 0, 23, -1, -1, -1},
    {fCharacterCommentSets, ftLinkList, eCommentSets, 0, 23, -1, -1, -1},
    {fCharacterStartObject, ftLink, -2, 0, 23, -1, -1, -1},
    {fCharacterValues, ftLinkList, eValues, 0, 24, -1, -1, -1},
    {fCharacterConditions, ftLinkList, eConditions, 0, 24, -1, -1, -1},
    {fCharacterScale, ftBool, -2, 0, 41, -1, -1, -1},
    {fCharacterActiveDialogFont, ftLink, -2, 0, 41, -1, -1, -1},
    {fCharacterInactiveDialogFont, ftLink, -2, 0, 57, -1, -1, -1},
    {fCharacterDialogArea, ftRect, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogActiveScrollUp, ftSprite, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogInactiveScrollUp, ftSprite, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogActiveScrollDown, ftSprite, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogInactiveScrollDown, ftSprite, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogSprite, ftSprite, -2, 0, 41, -1, -1, -1},
    {fCharacterDialogVerticalSpace, ftInt, -2, 0, 41, -1, -1, -1},
    {fCharacterActive, ftBool, -2, 1, 1, -1, -1, -1},
    {fCharacterScene, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterFollowCharacter, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterActionCharacter, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterFollowAction, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterFollowReachDistance, ftInt, -2, 1, 1, -1, -1, -1},
    {fCharacterAnimState, ftInt, -2, 1, 1, -1, -1, -1},
    {fCharacterDirection, ftInt, -2, 1, 1, -1, -1, -1},
    {fCharacterState, ftInt, -2, 1, 1, -1, -1, -1},
    {fCharacterPosition, ftPoint, -2, 1, 1, -1, -1, -1},
    {fCharacterDestination, ftPoint, -2, 1, 1, -1, -1, -1},
    {fCharacterDestinationObject, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterActiveCommand, ftLink, -2, 1, 1, -1, -1, -1},
    {fCharacterInterfaceWithItems, ftLink, -2, 1, -1, -1, 100, 114},
    {fCharacterAlpha, ftInt, -2, 1, -1, -1, 47, 100},
    {fCharacterDestAlpha, ftInt, -2, 1, -1, -1, 47, 100},
    {fCharacterTimeToDestAlpha, ftInt, -2, 1, -1, -1, 47, 100},
    {fCharacterAnimIndex, ftInt, -2, 1, -1, -1, 51, -1},
    {fCharacterScaleFactor, ftInt, -2, 2, 52, -1, 52, -1},
    {fCharacterVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fCharacterDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fCharacterTimeToDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fCharacterItems, ftLinkList, eObjects, 1, -1, -1, 114, -1},
    {fCharacterTint, ftInt, -2, 1, -1, -1, 115, -1},
    {fCharacterActionDestPosition, ftPoint, -2, 2, 149, -1, 148, -1},
    {fCharacterSize, ftFloat, -2, 1, -1, -1, 158, -1},
    {fCharacterMatrixId, ftInt, -2, 1, -1, -1, 178, -1},
    {fCharacterShaderSet, ftInt, -2, 1, -1, -1, 179, -1},
    {fCharacterLightmapActive, ftBool, -2, 1, -1, -1, 180, -1},
    {fCharacterHarmonizeWalkAnimations, ftBool, -2, 0, 186, -1, -1, -1},
    {fCharacterAudioBus, ftLink, -2, 2, -1, -1, 188, -1},
    {fCharacterComponents, ftLinkList, eComponents, 0, 197, -1, -1, -1},
};

// The second number of a range is the first version without the field. So fOutfitModelShowShadow
// and fOutfitModelShadowTranslucency stop at 160, where fOutfitModelShadow and
// fOutfitModelShadowVisibility begin, and the two walk-cycle rows, 161 to 162, cover version 161
// alone. A row whose range has ended still has to stay, because it describes data of the versions
// it covers.
constexpr TFieldDecl kOutfitFields[] = {
    {fOutfitWalkAnimations, ftLinkList, eAnimations, 0, 1, -1, -1, -1},
    {fOutfitTalkAnimations, ftLinkList, eAnimations, 0, 1, -1, -1, -1},
    {fOutfitRandomAnimations, ftLinkList, eAnimations, 0, 1, -1, -1, -1},
    {fOutfitCharacterAnimations, ftLinkList, eAnimations, 0, 1, -1, -1, -1},
    {fOutfitStandingAnimations, ftLinkList, eAnimations, 0, 38, -1, -1, -1},
    {fOutfitCharacterSpeed, ftInt, -2, 2, 1, -1, -1, -1},
    {fOutfitModel, ftPath, -2, 0, 140, -1, -1, -1},
    {fOutfitCameraDistance, ftFloat, -2, 0, 140, 142, -1, -1},
    {fOutfitCameraHeight, ftInt, -2, 2, 140, -1, 144, -1},
    {fOutfitCameraAngle, ftInt, -2, 2, 140, -1, 144, -1},
    {fOutfitUseLight, ftBool, -2, 2, 140, -1, 144, -1},
    {fOutfitLightPosX, ftFloat, -2, 2, 140, -1, 144, -1},
    {fOutfitLightPosY, ftFloat, -2, 2, 140, -1, 144, -1},
    {fOutfitLightPosZ, ftFloat, -2, 2, 140, -1, 144, -1},
    {fOutfitLightColor, ftInt, -2, 2, 140, -1, 144, -1},
    {fOutfitModelScaleFactor, ftInt, -2, 2, 142, -1, 144, -1},
    {fOutfitModelShowShadow, ftBool, -2, 2, 142, 160, 144, 160},
    {fOutfitModelShadowTranslucency, ftInt, -2, 2, 142, 160, 144, 160},
    {fOutfitModelUseToonShading, ftBool, -2, 2, 142, -1, 144, -1},
    {fOutfitModelToonNuances, ftInt, -2, 2, 142, -1, 144, -1},
    {fOutfitModelShowOutline, ftBool, -2, 2, 142, -1, 144, -1},
    {fOutfitModelOutlineColor, ftInt, -2, 2, 142, -1, 144, -1},
    {fOutfitModelOutlineWidth, ftInt, -2, 2, 142, -1, 144, -1},
    {fOutfitModelTextures, ftPathList, -2, 0, 143, -1, -1, -1},
    {fOutfitAmbientLightColor, ftInt, -2, 2, 144, -1, 144, -1},
    {fOutfitModelShadowVisibility, ftInt, -2, 2, 160, -1, 160, -1},
    {fOutfitWalkCycleCurve, ftFloatList, -2, 0, 161, 162, -1, -1},
    {fOutfitWalkCyclePoints, ftIntList, -2, 0, 161, 162, -1, -1},
    {fOutfitRandomMinTime, ftInt, -2, 0, 163, -1, -1, -1},
    {fOutfitRandomMaxTime, ftInt, -2, 0, 163, -1, -1, -1},
    {fOutfitModelShadow, ftInt, -2, 0, 160, -1, -1, -1},
    {fOutfitModelAmbientOcclusion, ftInt, -2, 0, 160, -1, -1, -1},
    {fOutfitSlideWalkAnimation, ftBool, -2, 0, 168, -1, -1, -1},
    {fOutfitModelFiles, ftPathList, -2, 0, 180, -1, -1, -1},
    {fOutfitTurnAnimations, ftLinkList, eAnimations, 0, 180, -1, -1, -1},
    {fOutfitModelTurnSpeed, ftInt, -2, 0, 190, -1, -1, -1},
};

// Before version 48 a set lists its texts directly; from 48 on it lists entries, each with a text
// and a command. The ranges meet without overlapping: data of version 47 uses fCommentSetElements
// and data of version 48 uses fCommentSetEntries.
constexpr TFieldDecl kCommentSetFields[] = {
    {fCommentSetElements, ftLinkList, eTexts, 0, -1, 48, -1, -1},
    {fCommentSetEntries, ftLinkList, eCommentSetEntries, 0, 48, -1, -1, -1},
};

// Both links carry -2 instead of a table constant, so the declaration does not tell which table
// they point to. CreateCommentSetEntry decides it for the text by creating the child in eTexts.
constexpr TFieldDecl kCommentSetEntryFields[] = {
    {fCommentSetEntryText, ftLink, -2, 0, 1, -1, -1, -1},
    {fCommentSetEntryCommand, ftLink, -2, 0, 1, -1, -1, -1},
};

// The run-time state of a character, after creation and after reading a project file.
void StartCharacter(TQuenvalineObject* o) {
  // The fields set in this function are all of kind 1, while CreateCharacter sets only kinds 0 and
  // 2. Keep that split: these lines run again after a project file is read, so a setting placed
  // here would lose the value just read.
  o->SetBool(fCharacterActive, true, 2);
  o->SetInt(fCharacterAnimIndex, 0, 2);
  // Visibility and its destination start equal at 100 with no time between them, so there is no
  // difference left to fade over. Change the three values together.
  o->SetInt(fCharacterVisibility, 100, 2);
  o->SetInt(fCharacterDestVisibility, 100, 2);
  o->SetInt(fCharacterTimeToDestVisibility, 0, 2);
  o->SetInt(fCharacterDirection, 0, 2);
  o->SetInt(fCharacterFollowReachDistance, -1, 2);
  o->SetInt(fCharacterTint, -1, 2);
  o->SetFloat(fCharacterSize, 100.0f, 2);
  o->SetInt(fCharacterMatrixId, 1, 1);
  o->SetInt(fCharacterShaderSet, -1, 1);
  o->SetBool(fCharacterLightmapActive, true, 1);
}

// Builds a character with a text for its name and one outfit. The outfit runs its own create
// callback, so CreateOutfit has already given it eight animations, four for walking and four for
// standing, when CreateChildObject returns. Fonts, dialogs and the current comment set stay unset.
void CreateCharacter(TQuenvalineObject* o) {
  // The name is a link and not a string, so it needs an object of its own in eTexts. The returned
  // reference can be dropped because the child already sits under the field.
  CreateChildObject(o, eTexts, fCharacterName);
  const TQelObjRef outfit = CreateChildObject(o, eOutfits, fCharacterOutfits);
  // The outfit is listed in fCharacterOutfits, and this link makes the same object the current
  // one. It must be created first, since the link is stored by key; when no child could be
  // created, the current outfit stays unset.
  if (!outfit.IsNull()) o->SetLink(fCharacterCurrentOutfit, outfit.GetKey(), true);
  o->SetBool(fCharacterScale, true, 2);
  o->SetInt(fCharacterScaleFactor, 100, 2);
  o->SetInt(fCharacterDialogVerticalSpace, 10, 2);
  o->SetPoint(fCharacterActionDestPosition, TPoint(-1, -1), 2);
}

// Four animations under the field, one per direction: front, back, left, right.
void CreateDirectionAnimations(TQuenvalineObject* outfit, int32_t fieldId) {
  // The directions are angles in degrees, counter-clockwise from 0 at the right: 90 points to the
  // back, 180 to the left and 270 to the front. The row order is also the order in the link list,
  // because each child is appended.
  const struct {
    int32_t direction;
    const char* name;
  } kDirections[] = {{270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}};
  for (const auto& d : kDirections) {
    const TQelObjRef animation = CreateChildObject(outfit, eAnimations, fieldId);
    // A parent outside a game database gives null on the first pass and would do so for the other
    // three, so the loop ends here. This also keeps Get() from being used on a null reference.
    if (animation.IsNull()) return;
    animation.Get()->SetInt(fAnimationDirection, d.direction, 1);
    animation.Get()->SetName(d.name);
  }
}

// The model settings get values although fOutfitModel itself stays unset, so a model assigned
// later finds its light, shadow and outline values in place. The two shadow fields whose ranges
// end at 160 are left out.
void CreateOutfit(TQuenvalineObject* o) {
  o->SetInt(fOutfitCharacterSpeed, 350, 1);
  o->SetBool(fOutfitSlideWalkAnimation, true, 1);
  // Only the walking and standing lists are filled; the talk, random, character and turn lists of
  // a new outfit begin empty.
  CreateDirectionAnimations(o, fOutfitWalkAnimations);
  CreateDirectionAnimations(o, fOutfitStandingAnimations);
  o->SetInt(fOutfitCameraHeight, 0, 1);
  o->SetInt(fOutfitCameraAngle, 0, 1);
  o->SetFloat(fOutfitLightPosX, 1.0f, 1);
  o->SetFloat(fOutfitLightPosY, 1.0f, 1);
  o->SetFloat(fOutfitLightPosZ, 1.0f, 1);
  o->SetInt(fOutfitLightColor, 0x8E9999, 1);
  o->SetInt(fOutfitModelScaleFactor, 100, 1);
  o->SetInt(fOutfitModelShadowVisibility, 50, 1);
  o->SetInt(fOutfitModelShadow, 2, 1);
  // Toon shading and the outline are off, yet their nuances, colour and width are set as well, so
  // switching either on later needs no further value.
  o->SetBool(fOutfitModelUseToonShading, false, 1);
  o->SetInt(fOutfitModelToonNuances, 3, 1);
  o->SetBool(fOutfitModelShowOutline, false, 1);
  o->SetInt(fOutfitModelOutlineColor, 0, 1);
  o->SetInt(fOutfitModelOutlineWidth, 5, 1);
  o->SetInt(fOutfitAmbientLightColor, 0x667F7F, 1);
  o->SetInt(fOutfitModelAmbientOcclusion, 50, 1);
  // The two times form a range, here 10000 to 30000, so the minimum has to stay at or below the
  // maximum.
  o->SetInt(fOutfitRandomMinTime, 10000, 1);
  o->SetInt(fOutfitRandomMaxTime, 30000, 1);
  o->SetInt(fOutfitModelTurnSpeed, 100, 1);
}

// The command link stays unset, so a new entry is a text without a command until one is assigned.
void CreateCommentSetEntry(TQuenvalineObject* o) { CreateChildObject(o, eTexts, fCommentSetEntryText); }

}  // namespace

// The create callback comes before the start callback. Both have the same signature, so swapping
// them would still compile, but reading a project file would then add another name and outfit to
// the character.
const TTableDef kCharactersDef{kCharacterFields, CreateCharacter, StartCharacter};
// No start callback is needed, because the outfit table has no field of kind 1 to reset.
const TTableDef kOutfitsDef{kOutfitFields, CreateOutfit};
// Without a create callback a new comment set starts with no entries.
const TTableDef kCommentSetsDef{kCommentSetFields};
const TTableDef kCommentSetEntriesDef{kCommentSetEntryFields, CreateCommentSetEntry};
