// The tables of animations, running animations, animation frames, 3D models and particles.
#include "data/fieldtype.h"
#include "data/game/game_decls.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"

namespace {

// id, type, link table, kind, range 1, range 2
constexpr TFieldDecl kAnimationFields[] = {
    {fAnimationLoopRandom, ftBool, -2, 0, 1, -1, -1, -1},
    {fAnimationOppositeDirection, ftBool, -2, 0, -1, 112, -1, -1},
    {fAnimationRandomOrder, ftBool, -2, 0, -1, 112, -1, -1},
    {fAnimationNumberOfLoops, ftInt, -2, 0, 1, -1, -1, -1},
    {fAnimationPause, ftInt, -2, 0, 1, -1, -1, -1},
    {fAnimationPosition, ftPoint, -2, 0, 1, -1, -1, -1},
    {fAnimationAction, ftLink, -2, 0, 1, -1, -1, -1},
    {fAnimationSprites, ftSpriteList, -2, 0, 18, -1, -1, -1},
    {fAnimationMirror, ftLink, -2, 0, 23, -1, -1, -1},
    {fAnimationDirection, ftInt, -2, 0, 23, -1, -1, -1},
    {fAnimationMove, ftBool, -2, 0, 24, -1, -1, -1},
    {fAnimationUseIndividualPause, ftBool, -2, 0, 25, -1, -1, -1},
    {fAnimationStandingSprite, ftSprite, -2, 0, 27, 111, -1, -1},
    {fAnimationResetPosition, ftBool, -2, 0, 30, 111, -1, -1},
    {fAnimationCenter, ftPoint, -2, 0, 30, -1, -1, -1},
    {fAnimationPropertyFrames, ftLinkList, eAnimationFrames, 0, 54, -1, -1, -1},
    {fAnimationReplay, ftInt, -2, 0, 112, -1, -1, -1},
    {fAnimationModelAnimIndex, ftInt, -2, 0, 142, -1, -1, -1},
    {fAnimationModelAnimSpeed, ftInt, -2, 0, 142, -1, -1, -1},
    {fAnimationWalkSteps, ftFloatList, -2, 0, 166, -1, -1, -1},
    {fAnimationModelFile, ftPath, -2, 0, 180, -1, -1, -1},
    {fAnimationModelName, ftString, -2, 0, 180, -1, -1, -1},
    {fAnimationEndDirection, ftInt, -2, 0, 180, -1, -1, -1},
    {fAnimationPauses, ftIntList, -2, 0, 187, -1, -1, -1},
};

constexpr TFieldDecl kActiveAnimationFields[] = {
    {fAnimationSavedObject, ftLink, -2, 1, 1, -1, -1, -1},
    {fAnimationLoops, ftInt, -2, 1, 1, -1, -1, -1},
    {fPlayOppositeDirection, ftBool, -2, 1, -1, -1, 42, -1},
    {fAnimationCurrentSpriteIndex, ftInt, -2, 1, 1, -1, -1, -1},
    {fAnimationCurrentSpritePos, ftPoint, -2, 1, 1, -1, -1, -1},
    {fAnimationCurrentPosition, ftPoint, -2, 1, 1, -1, -1, -1},
    {fAnimationCalledTime, ftInt, -2, 1, 1, -1, -1, -1},
    {fAnimationSize, ftFloat, -2, 1, 1, -1, -1, -1},
    {fAnimationWaiting, ftBool, -2, 1, 1, -1, -1, -1},
    {fAnimationWaitingTime, ftInt, -2, 1, 1, -1, -1, -1},
    {fFrameCount, ftInt, -2, 1, -1, -1, 42, -1},
    {fAnimationPreloaded, ftBool, -2, 1, -1, -1, 54, -1},
    {fAnimationActive, ftBool, -2, 1, -1, -1, 56, -1},
    {fAnimationFirstFrame, ftInt, -2, 1, -1, -1, 99, -1},
    {fAnimationLastFrame, ftInt, -2, 1, -1, -1, 99, -1},
    {fAnimationStartedByUser, ftBool, -2, 1, -1, -1, 133, -1},
};

constexpr TFieldDecl kAnimationFrameFields[] = {
    {fAnimationFrameIndex, ftInt, -2, 0, 1, -1, -1, -1},
    {fAnimationFrameSound, ftPath, -2, 0, 1, -1, -1, -1},
    {fAnimationFrameSoundVolume, ftInt, -2, 0, 1, -1, -1, -1},
    {fAnimationFrameSoundBalance, ftInt, -2, 0, 1, -1, -1, -1},
    {fAnimationFrameAction, ftLink, -2, 0, 1, -1, -1, -1},
};

constexpr TFieldDecl kModelFields[] = {
    {fModelModel, ftPath, -2, 0, 140, -1, -1, -1},
    {fModelTextures, ftPathList, -2, 0, 140, -1, -1, -1},
};

constexpr TFieldDecl kParticleFields[] = {
    {fParticleTexture, ftPath, -2, 0, 41, -1, -1, -1},
    {fParticleMaterialMode, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleTilesX, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleTilesY, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleType, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleXPos, ftFloat, -2, 0, 41, 152, -1, -1},
    {fParticleYPos, ftFloat, -2, 0, 41, 152, -1, -1},
    {fParticleEmitterType, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleEmitterWidth, ftFloat, -2, 0, 41, 157, -1, -1},
    {fParticleEmitterHeight, ftFloat, -2, 0, 41, 157, -1, -1},
    {fParticleEmitterDepth, ftFloat, -2, 0, 41, 157, -1, -1},
    {fParticleMaxParticles, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticlePerTime, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticlePhiX, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticlePhiY, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleMinSize, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleMaxSize, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleMinVelocity, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleMaxVelocity, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleMinLife, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleMaxLife, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleMinColor, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleMaxColor, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleRotationX, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleRotationZ, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleActiveStages, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColor0, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColor1, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColor2, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColor3, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColorCurve0, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColorCurve1, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColorCurve2, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleBlendColorCurve3, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleColorControlPoints0, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticleColorControlPoints1, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticleColorControlPoints2, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticleColorControlPoints3, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticleForceType, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleForceStrength, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleForceRotationX, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleForceRotationZ, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleForceXPos, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleForceYPos, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleForceZPos, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleForceBlend, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleBlendSizeCurve, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleSizeControlPoints, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticleBlendMaxTile, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleBlendTilesCurve, ftFloatList, -2, 0, 41, -1, -1, -1},
    {fParticleBlendTilesControlPoints, ftIntList, -2, 0, 41, -1, -1, -1},
    {fParticlePosX, ftInt, -2, 0, 152, -1, -1, -1},
    {fParticlePosY, ftInt, -2, 0, 152, -1, -1, -1},
    {fParticleEmitterSizeX, ftInt, -2, 0, 157, -1, -1, -1},
    {fParticleEmitterSizeY, ftInt, -2, 0, 157, -1, -1, -1},
    {fParticleEmitterSizeZ, ftInt, -2, 0, 157, -1, -1, -1},
};

constexpr TFieldDecl kParticleContainerFields[] = {
    {fParticleContainerParticles, ftLinkList, eParticles, 0, 1, -1, -1, -1},
    {fParticleContainerCameraZPosition, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleContainerCameraZoom, ftFloat, -2, 0, 41, -1, -1, -1},
    {fParticleContainerLeadTime, ftInt, -2, 0, 41, -1, -1, -1},
    {fParticleContainerSettings, ftString, -2, 0, 180, -1, -1, -1},
    {fParticleContainerPreviewScene, ftLink, -2, 0, 181, -1, -1, -1},
};

// Start values of a new object; mode 2 writes silently, mode 1 notifies when a value changed.
void CreateAnimation(TQuenvalineObject* o) {
  o->SetPoint(fAnimationPosition, TPoint(0, 0), 2);
  o->SetInt(fAnimationPause, 20, 2);
  o->SetInt(fAnimationNumberOfLoops, 1, 2);
  o->SetInt(fAnimationReplay, 0, 2);  // normal
}

void CreateActiveAnimation(TQuenvalineObject* o) {
  o->SetBool(fPlayOppositeDirection, false, 2);
  o->SetInt(fAnimationCurrentSpriteIndex, -1, 2);
  o->SetBool(fAnimationPreloaded, false, 2);
  o->SetBool(fAnimationActive, false, 2);
  o->SetInt(fFrameCount, 0, 2);
  o->SetFloat(fAnimationSize, -1.0f, 2);
  o->SetInt(fAnimationWaitingTime, 0, 2);
  o->SetBool(fAnimationStartedByUser, false, 2);
}

void CreateAnimationFrame(TQuenvalineObject* o) {
  o->SetInt(fAnimationFrameSoundVolume, 100, 1);
  o->SetInt(fAnimationFrameSoundBalance, 0, 1);
}

void CreateParticleContainer(TQuenvalineObject* o) {
  o->SetInt(fParticleContainerLeadTime, 0, 1);
  o->SetFloat(fParticleContainerCameraZPosition, -3.0f, 1);
  o->SetFloat(fParticleContainerCameraZoom, 2.0f / 3.0f, 1);
}

}  // namespace

const TTableDef kAnimationsDef{kAnimationFields, CreateAnimation};
const TTableDef kActiveAnimationsDef{kActiveAnimationFields, CreateActiveAnimation};
const TTableDef kAnimationFramesDef{kAnimationFrameFields, CreateAnimationFrame};
const TTableDef kModelsDef{kModelFields};
const TTableDef kParticlesDef{kParticleFields};
const TTableDef kParticleContainersDef{kParticleContainerFields, CreateParticleContainer};
