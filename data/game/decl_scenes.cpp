// The tables of scenes, scene objects and items, way-system points and sprites.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kSceneFields[] = {
    {fSceneSprite, ftSprite, -2, 0, 18, -1, -1, -1},
    {fSceneName, ftLink, -2, 0, 28, -1, -1, -1},
    {fSceneBackgroundMusic, ftPath, -2, 2, 1, -1, 43, -1},
    {fSceneContinueMusic, ftBool, -2, 0, 29, -1, -1, -1},
    {fCDTrack, ftInt, -2, 0, 1, -1, -1, -1},
    {fSceneMusicVolume, ftInt, -2, 2, 23, -1, 100, -1},
    {fSceneMusicBalance, ftInt, -2, 2, 23, -1, 100, -1},
    {fSceneObjects, ftLinkList, eObjects, 0, 1, -1, -1, -1},
    {fSceneScrollOnEdges, ftBool, -2, 2, 17, -1, 100, -1},
    {fSceneIsMenu, ftBool, -2, 0, 23, -1, -1, -1},
    {fSceneCursor, ftLink, -2, 0, 23, -1, -1, -1},
    {fSceneSavegameAreas, ftRectList, -2, 0, 23, -1, -1, -1},
    {fSceneSavegameScrollStep, ftInt, -2, 0, 23, -1, -1, -1},
    {fSceneValues, ftLinkList, eValues, 0, 24, -1, -1, -1},
    {fSceneConditions, ftLinkList, eConditions, 0, 24, -1, -1, -1},
    {fSceneActions, ftLinkList, eActions, 0, 24, -1, -1, -1},
    {fSceneSavegameFont, ftLink, eFonts, 0, 25, -1, -1, -1},
    {fSceneParticleSystem, ftLink, eParticleContainers, 0, 41, -1, -1, -1},
    {fSceneLightMap, ftPath, -2, 2, 46, -1, 46, -1},
    {fSceneScrollableArea, ftRect, -2, 2, 54, -1, 54, -1},
    {fSceneBrightness, ftInt, -2, 1, -1, -1, 100, -1},
    {fSceneWaySystems, ftLinkList, eWaySystems, 0, 99, -1, -1, -1},
    {fSceneCurrentWaySystem, ftLink, -2, 2, 99, -1, 99, -1},
    {fSceneActionAreas, ftLinkList, eActionAreas, 0, 120, -1, -1, -1},
    {fSceneSavegameScreenshot, ftPath, -2, 0, 170, -1, -1, -1},
    {fSceneShaderSet, ftInt, -2, 1, -1, -1, 179, -1},
    {fSceneAudioBusses, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},
    {fSceneTestCharacter, ftLink, -2, 0, 193, -1, -1, -1},
    {fSceneCurves, ftLinkList, eCurves, 0, 1, -1, -1, -1},
    {fSceneComponents, ftLinkList, eComponents, 0, 197, -1, -1, -1},
};

// Each single link here names its target table, while fObjectSprites accepts any. That list has
// only an upper bound, 23, so version 22 is the last that has it. The kind 1 rows carry no project
// range and get their values in StartObject, while the kind 0 rows are stored with the project.
constexpr TFieldDecl kObjectFields[] = {
    {fObjectName, ftLink, eTexts, 0, 23, -1, -1, -1},
    {fObjectPolygon, ftPointList, -2, 0, 25, -1, -1, -1},
    {fObjectDirection, ftInt, -2, 0, 13, -1, -1, -1},
    {fObjectCondition, ftLink, eConditions, 0, 1, -1, -1, -1},
    {fObjectSprite, ftLink, eSprites, 0, 1, -1, -1, -1},
    {fObjectAnimation, ftLink, eAnimations, 0, 1, -1, -1, -1},
    {fObjectActions, ftLinkList, eActions, 0, 1, -1, -1, -1},
    {fObjectSprites, ftLinkList, -2, 0, -1, 23, -1, -1},
    {fObjectConditions, ftLinkList, eConditions, 0, 1, -1, -1, -1},
    {fObjectAnimations, ftLinkList, eAnimations, 0, 1, -1, -1, -1},
    {fObjectCenter, ftInt, -2, 0, 24, -1, -1, -1},
    {fObjectValues, ftLinkList, eValues, 0, 24, -1, -1, -1},
    {fObjectPosition, ftPoint, -2, 0, 24, -1, -1, -1},
    {fObjectIsItem, ftBool, -2, 0, 25, -1, -1, -1},
    {fObjectConditionNegate, ftBool, -2, 0, 26, -1, -1, -1},
    {fObjectIsWalkable, ftBool, -2, 0, 38, -1, -1, -1},
    {fObjectParticleSystem, ftLink, eParticleContainers, 0, 41, 198, -1, -1},
    {fObjectScrollFactorX, ftInt, -2, 0, 42, -1, -1, -1},
    {fObjectScrollFactorY, ftInt, -2, 0, 42, -1, -1, -1},
    {fObjectVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fObjectDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fObjectTimeToDestVisibility, ftInt, -2, 1, -1, -1, 100, -1},
    {fObjectSnoopAnimation, ftLink, eAnimations, 0, 117, -1, -1, -1},
    {fObjectSnoopAnimationPos, ftPoint, -2, 0, 117, -1, -1, -1},
    {fObjectOffset, ftPoint, -2, 1, -1, -1, 172, -1},
    {fObjectRotation, ftFloat, -2, 1, -1, -1, 174, -1},
    {fObjectRotationCenter, ftPoint, -2, 1, -1, -1, 174, -1},
    {fObjectShaderSet, ftInt, -2, 1, -1, -1, 174, -1},
    {fObjectScale, ftFloat, -2, 1, -1, -1, 174, -1},
    {fObjectModel, ftPath, -2, 0, 178, -1, -1, -1},
    {fObjectMatrixId, ftInt, -2, 1, -1, -1, 178, -1},
    {fObjectScaleX, ftFloat, -2, 1, -1, -1, 180, -1},
    {fObjectScaleY, ftFloat, -2, 1, -1, -1, 180, -1},
    {fObjectValue, ftLink, eValues, 0, 187, -1, -1, -1},
    {fObjectValueOperator, ftInt, -2, 0, 187, -1, -1, -1},
    {fObjectValueInt, ftInt, -2, 0, 187, -1, -1, -1},
    {fObjectComponents, ftLinkList, eComponents, 0, 197, -1, -1, -1},
    {fObjectLightmapAffected, ftBool, -2, 0, 199, -1, -1, -1},
};

// Points refer to other points of the same table, so the relations form a graph and not a tree.
// Nothing in the declaration rules out a loop, so code that follows relations has to remember
// which points it has visited.
constexpr TFieldDecl kPointFields[] = {
    {fPointSize, ftInt, -2, 0, 1, -1, -1, -1},
    {fPointPosition, ftPoint, -2, 0, 1, -1, -1, -1},
    {fPointRelations, ftLinkList, ePoints, 0, 1, -1, -1, -1},
};

// Wrapping a sprite in an object of its own gives it a key, which is what lets link fields such as
// fObjectSprite point to it.
constexpr TFieldDecl kSpriteFields[] = {
    {fSpriteSprite, ftSprite, -2, 0, 18, -1, -1, -1},
};

// The run-time state of a scene or an object, after creation and after reading a project file.
void StartScene(TQuenvalineObject* o) {
  // Brightness and shader set are the only kind 1 fields of a scene. The other scene fields can
  // come from the project file, and since this runs after the file is read, setting one of them
  // here would discard the loaded value.
  o->SetInt(fSceneBrightness, 100, 1);
  o->SetInt(fSceneShaderSet, -1, 1);
}

// Only kind 1 fields belong here, for the same reason as in StartScene. Defaults for stored
// fields, such as the scroll factors, are in CreateSceneObject, which a load must not repeat.
void StartObject(TQuenvalineObject* o) {
  o->SetInt(fObjectVisibility, 100, 1);
  // The target equals the current visibility, so a fresh object is not on its way to another
  // value.
  o->SetInt(fObjectDestVisibility, 100, 1);
  o->SetPoint(fObjectOffset, TPoint(0, 0), 1);
  // No offset, no rotation and factors of 1 are the neutral transformation: the object stands
  // where its stored position puts it, at its own size.
  o->SetFloat(fObjectRotation, 0.0f, 1);
  o->SetPoint(fObjectRotationCenter, TPoint(-1, -1), 1);
  o->SetInt(fObjectShaderSet, -1, 1);
  o->SetFloat(fObjectScale, 1.0f, 1);
  o->SetFloat(fObjectScaleX, 1.0f, 1);
  o->SetFloat(fObjectScaleY, 1.0f, 1);
  o->SetInt(fObjectMatrixId, 1, 1);
}

// These are defaults for fields that the project stores, so they are applied at creation and not
// in StartScene. Volume, balance and edge scrolling are also kind 2 with a second range from 100,
// so a savegame can carry its own values for them.
void CreateScene(TQuenvalineObject* o) {
  // The name is not a string in the scene but a link to an object in the texts table, so a new
  // scene needs that object before a name can be entered.
  CreateChildObject(o, eTexts, fSceneName);
  o->SetBool(fSceneScrollOnEdges, false, 1);
  o->SetInt(fSceneMusicVolume, 0, 1);
  o->SetInt(fSceneMusicBalance, 0, 1);
  o->SetInt(fSceneSavegameScrollStep, 1, 1);
}

// The value operator and the comparison number get explicit zeros, but the fObjectValue link stays
// unset, so a new object has no value to compare with.
void CreateSceneObject(TQuenvalineObject* o) {
  CreateChildObject(o, eTexts, fObjectName);
  // The factors are integers and fObjectScale is a float: 100 here plays the part of a default, as
  // 1.0 does there, so do not mix the two scales.
  o->SetInt(fObjectScrollFactorX, 100, 1);
  o->SetInt(fObjectScrollFactorY, 100, 1);
  o->SetInt(fObjectValueOperator, 0, 1);
  o->SetInt(fObjectValueInt, 0, 1);
}

}  // namespace

// Scenes and objects are the tables of this group with run-time state, so they pass a start
// function as third initialiser. Points and sprites have no defaults and pass their fields alone.
const TTableDef kScenesDef{kSceneFields, CreateScene, StartScene};
const TTableDef kObjectsDef{kObjectFields, CreateSceneObject, StartObject};
const TTableDef kPointsDef{kPointFields};
const TTableDef kSpritesDef{kSpriteFields};
