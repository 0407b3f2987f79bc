// The tables of scenes, scene objects and items, way-system points and sprites.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/decl_children.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kSceneFields[] = {
    {236, ftSprite, -2, 0, 18, -1, -1, -1},                 // SceneSprite
    {364, ftLink, -2, 0, 28, -1, -1, -1},                   // SceneName
    {132, ftPath, -2, 2, 1, -1, 43, -1},                    // SceneBackgroundMusic
    {365, ftBool, -2, 0, 29, -1, -1, -1},                   // SceneContinueMusic
    {133, ftInt, -2, 0, 1, -1, -1, -1},                     // CDTrack
    {315, ftInt, -2, 2, 23, -1, 100, -1},                   // SceneMusicVolume
    {316, ftInt, -2, 2, 23, -1, 100, -1},                   // SceneMusicBalance
    {136, ftLinkList, eObjects, 0, 1, -1, -1, -1},          // SceneObjects
    {232, ftBool, -2, 2, 17, -1, 100, -1},                  // SceneScrollOnEdges
    {292, ftBool, -2, 0, 23, -1, -1, -1},                   // SceneIsMenu
    {293, ftLink, -2, 0, 23, -1, -1, -1},                   // SceneCursor
    {322, ftRectList, -2, 0, 23, -1, -1, -1},               // SceneSavegameAreas
    {323, ftInt, -2, 0, 23, -1, -1, -1},                    // SceneSavegameScrollStep
    {332, ftLinkList, eValues, 0, 24, -1, -1, -1},          // SceneValues
    {330, ftLinkList, eConditions, 0, 24, -1, -1, -1},      // SceneConditions
    {335, ftLinkList, eActions, 0, 24, -1, -1, -1},         // SceneActions
    {348, ftLink, eFonts, 0, 25, -1, -1, -1},               // SceneSavegameFont
    {441, ftLink, eParticleContainers, 0, 41, -1, -1, -1},  // SceneParticleSystem
    {550, ftPath, -2, 2, 46, -1, 46, -1},                   // SceneLightMap
    {568, ftRect, -2, 2, 54, -1, 54, -1},                   // SceneScrollableArea
    {594, ftInt, -2, 1, -1, -1, 100, -1},                   // SceneBrightness
    {640, ftLinkList, eWaySystems, 0, 99, -1, -1, -1},      // SceneWaySystems
    {641, ftLink, -2, 2, 99, -1, 99, -1},                   // SceneCurrentWaySystem
    {681, ftLinkList, eActionAreas, 0, 120, -1, -1, -1},    // SceneActionAreas
    {765, ftPath, -2, 0, 170, -1, -1, -1},                  // SceneSavegameScreenshot
    {794, ftInt, -2, 1, -1, -1, 179, -1},                   // SceneShaderSet
    {838, ftLinkList, eAudioBusses, 0, 184, -1, -1, -1},    // SceneAudioBusses
    {879, ftLink, -2, 0, 193, -1, -1, -1},                  // SceneTestCharacter
    {892, ftLinkList, eCurves, 0, 1, -1, -1, -1},           // SceneCurves
    {905, ftLinkList, eComponents, 0, 197, -1, -1, -1},     // SceneComponents
};

// Rows do not stand in id order, so look a field up by its id. Here rows of kind 0 fill only range
// 1 and rows of kind 1 only range 2. A range's end is exclusive, as ValueCurrent's 37, 43 for
// versions 37 to 42 shows: 41, 198 on ObjectParticleSystem runs from 41 to 197, and -1, 23 on
// ObjectSprites ends with 22. The link table column holds -2 in rows that are no links, and also
// in ObjectSprites, the one link row here that names no table.
constexpr TFieldDecl kObjectFields[] = {
    {251, ftLink, eTexts, 0, 23, -1, -1, -1},                // ObjectName
    {341, ftPointList, -2, 0, 25, -1, -1, -1},               // ObjectPolygon
    {222, ftInt, -2, 0, 13, -1, -1, -1},                     // ObjectDirection
    {169, ftLink, eConditions, 0, 1, -1, -1, -1},            // ObjectCondition
    {170, ftLink, eSprites, 0, 1, -1, -1, -1},               // ObjectSprite
    {171, ftLink, eAnimations, 0, 1, -1, -1, -1},            // ObjectAnimation
    {172, ftLinkList, eActions, 0, 1, -1, -1, -1},           // ObjectActions
    {174, ftLinkList, -2, 0, -1, 23, -1, -1},                // ObjectSprites
    {175, ftLinkList, eConditions, 0, 1, -1, -1, -1},        // ObjectConditions
    {176, ftLinkList, eAnimations, 0, 1, -1, -1, -1},        // ObjectAnimations
    {329, ftInt, -2, 0, 24, -1, -1, -1},                     // ObjectCenter
    {333, ftLinkList, eValues, 0, 24, -1, -1, -1},           // ObjectValues
    {339, ftPoint, -2, 0, 24, -1, -1, -1},                   // ObjectPosition
    {350, ftBool, -2, 0, 25, -1, -1, -1},                    // ObjectIsItem
    {359, ftBool, -2, 0, 26, -1, -1, -1},                    // ObjectConditionNegate
    {384, ftBool, -2, 0, 38, -1, -1, -1},                    // ObjectIsWalkable
    {467, ftLink, eParticleContainers, 0, 41, 198, -1, -1},  // ObjectParticleSystem
    {538, ftInt, -2, 0, 42, -1, -1, -1},                     // ObjectScrollFactorX
    {539, ftInt, -2, 0, 42, -1, -1, -1},                     // ObjectScrollFactorY
    {600, ftInt, -2, 1, -1, -1, 100, -1},                    // ObjectVisibility
    {601, ftInt, -2, 1, -1, -1, 100, -1},                    // ObjectDestVisibility
    {602, ftInt, -2, 1, -1, -1, 100, -1},                    // ObjectTimeToDestVisibility
    {665, ftLink, eAnimations, 0, 117, -1, -1, -1},          // ObjectSnoopAnimation
    {666, ftPoint, -2, 0, 117, -1, -1, -1},                  // ObjectSnoopAnimationPos
    {779, ftPoint, -2, 1, -1, -1, 172, -1},                  // ObjectOffset
    {783, ftFloat, -2, 1, -1, -1, 174, -1},                  // ObjectRotation
    {784, ftPoint, -2, 1, -1, -1, 174, -1},                  // ObjectRotationCenter
    {785, ftInt, -2, 1, -1, -1, 174, -1},                    // ObjectShaderSet
    {786, ftFloat, -2, 1, -1, -1, 174, -1},                  // ObjectScale
    {791, ftPath, -2, 0, 178, -1, -1, -1},                   // ObjectModel
    {792, ftInt, -2, 1, -1, -1, 178, -1},                    // ObjectMatrixId
    {812, ftFloat, -2, 1, -1, -1, 180, -1},                  // ObjectScaleX
    {813, ftFloat, -2, 1, -1, -1, 180, -1},                  // ObjectScaleY
    {846, ftLink, eValues, 0, 187, -1, -1, -1},              // ObjectValue
    {847, ftInt, -2, 0, 187, -1, -1, -1},                    // ObjectValueOperator
    {848, ftInt, -2, 0, 187, -1, -1, -1},                    // ObjectValueInt
    {902, ftLinkList, eComponents, 0, 197, -1, -1, -1},      // ObjectComponents
    {910, ftBool, -2, 0, 199, -1, -1, -1},                   // ObjectLightmapAffected
};

// PointRelations links back into the points table itself, so the points form a graph: each one
// lists the points it is related to, next to its own size and position.
constexpr TFieldDecl kPointFields[] = {
    {145, ftInt, -2, 0, 1, -1, -1, -1},            // PointSize
    {146, ftPoint, -2, 0, 1, -1, -1, -1},          // PointPosition
    {147, ftLinkList, ePoints, 0, 1, -1, -1, -1},  // PointRelations
};

// Holds a single ftSprite value. An object reaches such rows through its ObjectSprite link (170),
// whose link table is eSprites, while a scene keeps its own sprite directly in field 236.
constexpr TFieldDecl kSpriteFields[] = {
    {237, ftSprite, -2, 0, 18, -1, -1, -1},  // SpriteSprite
};

// The run-time state of a scene or an object, after creation and after reading a project file.
void StartScene(TQuenvalineObject* o) {
  // These are the two rows of kind 1 in kSceneFields, and neither has a range 1. Brightness has to
  // be written, since InitFieldValue builds an integer as -1 and not as 100.
  o->SetInt(594, 100, 1);  // SceneBrightness
  o->SetInt(794, -1, 1);   // SceneShaderSet
}

// Sets ten of the eleven kind 1 fields of kObjectFields; ObjectTimeToDestVisibility (602) is the
// one it leaves as it was. Because this also runs after a project file is read, add only fields
// here whose loaded value may be overwritten.
void StartObject(TQuenvalineObject* o) {
  o->SetInt(600, 100, 1);              // ObjectVisibility
  // The same value as field 600, so an object starts with its visibility already at its
  // destination and there is no difference left to move through.
  o->SetInt(601, 100, 1);              // ObjectDestVisibility
  o->SetPoint(779, TPoint(0, 0), 1);   // ObjectOffset
  // A float is built as -1.0f by InitFieldValue, so an unrotated object needs this explicit zero.
  o->SetFloat(783, 0.0f, 1);           // ObjectRotation
  // This is the (-1, -1) that ResetFieldValue also gives a point, not a position at the origin as
  // in field 779 above.
  o->SetPoint(784, TPoint(-1, -1), 1); // ObjectRotationCenter
  o->SetInt(785, -1, 1);               // ObjectShaderSet
  // The general scale and the two per-axis scales all need their neutral 1.0 written. With the
  // -1.0f that InitFieldValue builds they would not be neutral.
  o->SetFloat(786, 1.0f, 1);           // ObjectScale
  o->SetFloat(812, 1.0f, 1);           // ObjectScaleX
  o->SetFloat(813, 1.0f, 1);           // ObjectScaleY
  o->SetInt(792, 1, 1);                // ObjectMatrixId
}

// Defaults for a newly made scene only. They must not move to StartScene, which also runs after a
// project file is read: there they would overwrite the loaded volume, balance and scroll settings.
void CreateScene(TQuenvalineObject* o) {
  // The name is not stored in the scene. It is an object of its own in the texts table, and link
  // field 364 refers to it.
  CreateChildObject(o, eTexts, 364);  // SceneName
  o->SetBool(232, false, 1);          // SceneScrollOnEdges
  // Volume and balance start at 0 and the scroll step below at 1; without these calls the integers
  // would keep the -1 they are built with.
  o->SetInt(315, 0, 1);               // SceneMusicVolume
  o->SetInt(316, 0, 1);               // SceneMusicBalance
  o->SetInt(323, 1, 1);               // SceneSavegameScrollStep
}

// Counterpart of CreateScene for objects and, like it, kept apart from StartObject so that values
// read from a project file survive. Everything set here belongs to rows of kind 0.
void CreateSceneObject(TQuenvalineObject* o) {
  CreateChildObject(o, eTexts, 251);  // ObjectName
  // Both axes get the same factor, so a new object does not scroll differently in x and y.
  o->SetInt(538, 100, 1);             // ObjectScrollFactorX
  o->SetInt(539, 100, 1);             // ObjectScrollFactorY
  // Operator and comparison value start at 0 instead of the built -1. ObjectValue (846), the link
  // they go with, is not set here.
  o->SetInt(847, 0, 1);               // ObjectValueOperator
  o->SetInt(848, 0, 1);               // ObjectValueInt
}

}  // namespace

// The second member is the function for a new object, the third the one that sets run-time state;
// both have the same signature, so swapping them would still compile. A const at namespace scope
// is visible to other source files only if an included header has declared it extern before this
// point.
const TTableDef kScenesDef{kSceneFields, CreateScene, StartScene};
const TTableDef kObjectsDef{kObjectFields, CreateSceneObject, StartObject};
// Points and sprites name neither function, so their fields start with just the values they are
// built with.
const TTableDef kPointsDef{kPointFields};
const TTableDef kSpritesDef{kSpriteFields};
