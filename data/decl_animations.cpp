// The tables of animations, running animations, animation frames, 3D models and particles.
#include "data/fieldtype.h"
#include "data/game_decls.h"
#include "data/game_tables.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kAnimationFields[] = {
    {184, ftBool, -2, 0, 1, -1, -1, -1},                     // AnimationLoopRandom
    {185, ftBool, -2, 0, -1, 112, -1, -1},                   // AnimationOppositeDirection
    {186, ftBool, -2, 0, -1, 112, -1, -1},                   // AnimationRandomOrder
    {187, ftInt, -2, 0, 1, -1, -1, -1},                      // AnimationNumberOfLoops
    {188, ftInt, -2, 0, 1, -1, -1, -1},                      // AnimationPause
    {189, ftPoint, -2, 0, 1, -1, -1, -1},                    // AnimationPosition
    {190, ftLink, -2, 0, 1, -1, -1, -1},                     // AnimationAction
    {235, ftSpriteList, -2, 0, 18, -1, -1, -1},              // AnimationSprites
    {284, ftLink, -2, 0, 23, -1, -1, -1},                    // AnimationMirror
    {285, ftInt, -2, 0, 23, -1, -1, -1},                     // AnimationDirection
    {338, ftBool, -2, 0, 24, -1, -1, -1},                    // AnimationMove
    {344, ftBool, -2, 0, 25, -1, -1, -1},                    // AnimationUseIndividualPause
    {360, ftSprite, -2, 0, 27, 111, -1, -1},                 // AnimationStandingSprite
    {366, ftBool, -2, 0, 30, 111, -1, -1},                   // AnimationResetPosition
    {367, ftPoint, -2, 0, 30, -1, -1, -1},                   // AnimationCenter
    {576, ftLinkList, eAnimationFrames, 0, 54, -1, -1, -1},  // AnimationPropertyFrames
    {656, ftInt, -2, 0, 112, -1, -1, -1},                    // AnimationReplay
    {726, ftInt, -2, 0, 142, -1, -1, -1},                    // AnimationModelAnimIndex
    {727, ftInt, -2, 0, 142, -1, -1, -1},                    // AnimationModelAnimSpeed
    {760, ftFloatList, -2, 0, 166, -1, -1, -1},              // AnimationWalkSteps
    {808, ftPath, -2, 0, 180, -1, -1, -1},                   // AnimationModelFile
    {809, ftString, -2, 0, 180, -1, -1, -1},                 // AnimationModelName
    {811, ftInt, -2, 0, 180, -1, -1, -1},                    // AnimationEndDirection
    {849, ftIntList, -2, 0, 187, -1, -1, -1},                // AnimationPauses
};

// Every row has kind 1, so these values go to savegames, not project files. Some rows carry their
// start in the second range, the savegame one: 541 has 42 there, so 41 lies outside that range and
// 42 inside. Rows aren't sorted by id; 541 stands between 493 and 494.
constexpr TFieldDecl kActiveAnimationFields[] = {
    {626, ftLink, -2, 1, 1, -1, -1, -1},    // AnimationSavedObject
    {493, ftInt, -2, 1, 1, -1, -1, -1},     // AnimationLoops
    {541, ftBool, -2, 1, -1, -1, 42, -1},   // PlayOppositeDirection
    {494, ftInt, -2, 1, 1, -1, -1, -1},     // AnimationCurrentSpriteIndex
    {495, ftPoint, -2, 1, 1, -1, -1, -1},   // AnimationCurrentSpritePos
    {496, ftPoint, -2, 1, 1, -1, -1, -1},   // AnimationCurrentPosition
    {497, ftInt, -2, 1, 1, -1, -1, -1},     // AnimationCalledTime
    {499, ftFloat, -2, 1, 1, -1, -1, -1},   // AnimationSize
    {500, ftBool, -2, 1, 1, -1, -1, -1},    // AnimationWaiting
    {501, ftInt, -2, 1, 1, -1, -1, -1},     // AnimationWaitingTime
    {542, ftInt, -2, 1, -1, -1, 42, -1},    // FrameCount
    {577, ftBool, -2, 1, -1, -1, 54, -1},   // AnimationPreloaded
    {580, ftBool, -2, 1, -1, -1, 56, -1},   // AnimationActive
    {644, ftInt, -2, 1, -1, -1, 99, -1},    // AnimationFirstFrame
    {645, ftInt, -2, 1, -1, -1, 99, -1},    // AnimationLastFrame
    {691, ftBool, -2, 1, -1, -1, 133, -1},  // AnimationStartedByUser
};

// All five rows begin at project version 1, though the list that leads to these objects, 576 in
// kAnimationFields, begins at 54. The action link 575 has table -2, so its descriptor doesn't fix
// the target's table.
constexpr TFieldDecl kAnimationFrameFields[] = {
    {571, ftInt, -2, 0, 1, -1, -1, -1},   // AnimationFrameIndex
    {572, ftPath, -2, 0, 1, -1, -1, -1},  // AnimationFrameSound
    {573, ftInt, -2, 0, 1, -1, -1, -1},   // AnimationFrameSoundVolume
    {574, ftInt, -2, 0, 1, -1, -1, -1},   // AnimationFrameSoundBalance
    {575, ftLink, -2, 0, 1, -1, -1, -1},  // AnimationFrameAction
};

constexpr TFieldDecl kModelFields[] = {
    {706, ftPath, -2, 0, 140, -1, -1, -1},      // ModelModel
    {707, ftPathList, -2, 0, 140, -1, -1, -1},  // ModelTextures
};

// Ranges are half-open, so one version number closes a row and opens its successor. At version 151
// the float positions 397 and 398 are in; at 152 they are out and the ints 741 and 742 are in. The
// emitter sizes do the same at 157, from 400, 401 and 402 to 746, 747 and 748. Keep the ended
// rows: they describe how data below those versions is typed.
constexpr TFieldDecl kParticleFields[] = {
    {392, ftPath, -2, 0, 41, -1, -1, -1},       // ParticleTexture
    {393, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMaterialMode
    {394, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleTilesX
    {395, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleTilesY
    {396, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleType
    {397, ftFloat, -2, 0, 41, 152, -1, -1},     // ParticleXPos
    {398, ftFloat, -2, 0, 41, 152, -1, -1},     // ParticleYPos
    {399, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleEmitterType
    {400, ftFloat, -2, 0, 41, 157, -1, -1},     // ParticleEmitterWidth
    {401, ftFloat, -2, 0, 41, 157, -1, -1},     // ParticleEmitterHeight
    {402, ftFloat, -2, 0, 41, 157, -1, -1},     // ParticleEmitterDepth
    {403, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMaxParticles
    {404, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticlePerTime
    {405, ftInt, -2, 0, 41, -1, -1, -1},        // ParticlePhiX
    {406, ftInt, -2, 0, 41, -1, -1, -1},        // ParticlePhiY
    {407, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleMinSize
    {408, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleMaxSize
    {409, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleMinVelocity
    {410, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleMaxVelocity
    {411, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMinLife
    {412, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMaxLife
    {413, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMinColor
    {414, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleMaxColor
    {415, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleRotationX
    {416, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleRotationZ
    {417, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleActiveStages
    {418, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleBlendColor0
    {419, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleBlendColor1
    {420, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleBlendColor2
    {421, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleBlendColor3
    {422, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendColorCurve0
    {423, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendColorCurve1
    {424, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendColorCurve2
    {425, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendColorCurve3
    {426, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleColorControlPoints0
    {427, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleColorControlPoints1
    {428, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleColorControlPoints2
    {429, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleColorControlPoints3
    {430, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleForceType
    {431, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleForceStrength
    {432, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleForceRotationX
    {433, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleForceRotationZ
    {434, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleForceXPos
    {435, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleForceYPos
    {436, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleForceZPos
    {437, ftFloat, -2, 0, 41, -1, -1, -1},      // ParticleForceBlend
    {438, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendSizeCurve
    {439, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleSizeControlPoints
    {443, ftInt, -2, 0, 41, -1, -1, -1},        // ParticleBlendMaxTile
    {444, ftFloatList, -2, 0, 41, -1, -1, -1},  // ParticleBlendTilesCurve
    {445, ftIntList, -2, 0, 41, -1, -1, -1},    // ParticleBlendTilesControlPoints
    {741, ftInt, -2, 0, 152, -1, -1, -1},       // ParticlePosX
    {742, ftInt, -2, 0, 152, -1, -1, -1},       // ParticlePosY
    {746, ftInt, -2, 0, 157, -1, -1, -1},       // ParticleEmitterSizeX
    {747, ftInt, -2, 0, 157, -1, -1, -1},       // ParticleEmitterSizeY
    {748, ftInt, -2, 0, 157, -1, -1, -1},       // ParticleEmitterSizeZ
};

// 451 is the only row with a fixed link table: it lists the particles that kParticleFields
// describes, while 824 leaves its target's table open with -2.
constexpr TFieldDecl kParticleContainerFields[] = {
    {451, ftLinkList, eParticles, 0, 1, -1, -1, -1},  // ParticleContainerParticles
    {446, ftFloat, -2, 0, 41, -1, -1, -1},            // ParticleContainerCameraZPosition
    {447, ftFloat, -2, 0, 41, -1, -1, -1},            // ParticleContainerCameraZoom
    {442, ftInt, -2, 0, 41, -1, -1, -1},              // ParticleContainerLeadTime
    {806, ftString, -2, 0, 180, -1, -1, -1},          // ParticleContainerSettings
    {824, ftLink, -2, 0, 181, -1, -1, -1},            // ParticleContainerPreviewScene
};

// Start values of a new object; mode 2 writes silently, mode 1 notifies when a value changed.
void CreateAnimation(TQuenvalineObject* o) {
  // Each id here names a row of kAnimationFields, and the setter follows that row's type: 189 is
  // ftPoint, so SetPoint, and 188 is ftInt, so SetInt. All four writes use mode 2, so filling in a
  // new object raises no change notices.
  o->SetPoint(189, TPoint(0, 0), 2);  // AnimationPosition
  o->SetInt(188, 20, 2);              // AnimationPause
  o->SetInt(187, 1, 2);               // AnimationNumberOfLoops
  // This row begins at version 112, where the two bools 185 and 186 end, so a version has either
  // that pair or this int. Only the int gets a start value.
  o->SetInt(656, 0, 2);               // AnimationReplay: normal
}

// Sets eight of the sixteen run-time fields, silently. The saved object, loop count, both
// positions, called time, waiting flag and first and last frame get no value here.
void CreateActiveAnimation(TQuenvalineObject* o) {
  o->SetBool(541, false, 2);  // PlayOppositeDirection
  // -1 is no position in a list, so a fresh object can't be confused with one that stands at
  // sprite 0.
  o->SetInt(494, -1, 2);      // AnimationCurrentSpriteIndex
  o->SetBool(577, false, 2);  // AnimationPreloaded
  o->SetBool(580, false, 2);  // AnimationActive
  o->SetInt(542, 0, 2);       // FrameCount
  // A negative number can't be a real size, so this start value stays distinct from a size of 0.
  o->SetFloat(499, -1.0f, 2); // AnimationSize
  o->SetInt(501, 0, 2);       // AnimationWaitingTime
  o->SetBool(691, false, 2);  // AnimationStartedByUser
}

// Uses mode 1, unlike the two functions above, so a default that differs from the stored value is
// notified. The frame's index, sound and action aren't set here.
void CreateAnimationFrame(TQuenvalineObject* o) {
  o->SetInt(573, 100, 1);  // AnimationFrameSoundVolume
  o->SetInt(574, 0, 1);    // AnimationFrameSoundBalance
}

// Gives a start only to the lead time and the two camera values; the particle list, settings text
// and preview scene are left alone.
void CreateParticleContainer(TQuenvalineObject* o) {
  o->SetInt(442, 0, 1);             // ParticleContainerLeadTime
  o->SetFloat(446, -3.0f, 1);       // ParticleContainerCameraZPosition
  // The f suffixes matter: this is a float division giving about 0.6667, while 2 / 3 in ints would
  // give 0.
  o->SetFloat(447, 2.0f / 3.0f, 1); // ParticleContainerCameraZoom
}

}  // namespace

// Each definition ties a field table to its create function, if it has one, by position. Those sit
// in the unnamed namespace, so these six objects are how they are reached from outside. A const at
// namespace scope has internal linkage by default, so another source file can link to them only if
// an extern declaration was seen before this point.
const TTableDef kAnimationsDef{kAnimationFields, CreateAnimation};
// A mix-up of functions here would still compile, as the create functions share one signature, but
// it would write ids such as 494 to an object whose table lacks them.
const TTableDef kActiveAnimationsDef{kActiveAnimationFields, CreateActiveAnimation};
const TTableDef kAnimationFramesDef{kAnimationFrameFields, CreateAnimationFrame};
// Without a create function, a new model gets no start values from here; the same holds for
// particles below.
const TTableDef kModelsDef{kModelFields};
const TTableDef kParticlesDef{kParticleFields};
const TTableDef kParticleContainersDef{kParticleContainerFields, CreateParticleContainer};
