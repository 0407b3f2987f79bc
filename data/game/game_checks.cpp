// The repairs that every load of a game gets, and the standard audio busses.
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_animations.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"

namespace {

constexpr int32_t kShortestPause = 15;  // milliseconds, for animation frames and waits
constexpr int32_t kMixerBus = 1;

TQelObjList TableObjects(TQuenvalineGame& game, int32_t tableId) {
  TQelObjList objects;
  game.GetTableObjects(tableId, objects, false);
  return objects;
}

// An object placed nowhere stands on the first point of its scene's current way system.
void PlaceObject(TQuenvalineObject& object) {
  const TPoint& position = object.GetPoint(fObjectPosition);
  if (object.GetBool(fObjectIsItem) || position.x != -1 || position.y != -1) return;
  TQuenvalineObject* scene = object.GetParent();
  TQuenvalineObject* waySystem = scene ? scene->GetLink(fSceneCurrentWaySystem) : nullptr;
  TQelObjList points;
  if (!waySystem || !waySystem->GetLinkList(fWaySystemPoints, kStoredOrder, points) || !points.Get(0)) return;
  object.SetPoint(fObjectPosition, points.Get(0)->GetPoint(fPointPosition), smChanged);
}

void ClampToZero(TQuenvalineObject& object, int32_t fieldId) {
  if (object.GetInt(fieldId) < 0) object.SetInt(fieldId, 0, smChanged);
}

// A mirroring animation is a copy of the one it mirrors, with its own direction and its sprites
// flagged as mirrored.
void ResolveMirror(TQuenvalineObject& animation) {
  TQuenvalineObject* mirrored = animation.GetLink(fAnimationMirror);
  if (!mirrored || mirrored->GetKey().tableId != eAnimations) return;
  if (mirrored == &animation && gLogLevel >= 1)
    LogMessage(1, L"The animation '%s' (id: %d) mirrors itself.", animation.GetNamePath(3).c_str(),
               animation.GetKey().objectId);
  const int32_t direction = animation.GetInt(fAnimationDirection);
  animation.CopyFrom(*mirrored, false, nullptr);
  animation.SetInt(fAnimationDirection, direction, smChanged);
  TAnimationRef(&animation).SetSpritesFlag(true);
  animation.SetLink(fAnimationMirror, mirrored->GetKey(), true);
  if (animation.GetListCount(fAnimationPropertyFrames) == 0) {
    TQelObjList frames;
    mirrored->GetLinkList(fAnimationPropertyFrames, kByObjectOrder, frames);
    animation.SetLinkList(fAnimationPropertyFrames, frames, true);
  }
}

void RaiseToShortestPause(TQuenvalineObject& object, int32_t fieldId) {
  if (object.GetInt(fieldId) <= kShortestPause) object.SetInt(fieldId, kShortestPause, smChanged);
}

}  // namespace

bool TQuenvalineGame::CheckLoadedData(bool skipChecks) {
  for (TQuenvalineObject* object : TableObjects(*this, eObjects)) {
    PlaceObject(*object);
    ClampToZero(*object, fObjectValueOperator);
  }
  for (TQuenvalineObject* part : TableObjects(*this, eDialogParts)) ClampToZero(*part, fDialogPartValueOperator);
  for (TQuenvalineObject* value : TableObjects(*this, eValues))
    if (value->GetBool(fValueRandom))
      TValueRef(value).SetRandom(value->GetInt(fValueRandomMin), value->GetInt(fValueRandomMax));

  TQuenvalineObject& game = *GetGameObject();
  const TPoint resolution = game.GetPoint(fGameWindowResolution);
  const bool sized = resolution.x >= 1 && resolution.y >= 1;
  game.SetInt(fGameHorizontalScrollDistance, sized ? resolution.x / 6 : 100, smChangedSilent);
  game.SetInt(fGameVerticalScrollDistance, sized ? resolution.y / 16 : 30, smChangedSilent);
  if (skipChecks) return true;

  for (TQuenvalineObject* animation : TableObjects(*this, eAnimations)) {
    ResolveMirror(*animation);
    RaiseToShortestPause(*animation, fAnimationPause);
  }
  // A wait given in milliseconds (unit 0) waits at least one frame's worth.
  for (TQuenvalineObject* part : TableObjects(*this, eActionParts))
    if (part->GetInt(fActionPartCommand) == acMakePause && part->GetInt(fActionPartAltInt) == 0)
      RaiseToShortestPause(*part, fActionPartInt);

  if (GetTableObjectCount(eScenes) > 0 && !game.GetLink(fGameFirstCharacter)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"The game must have one character activated as first character in the game settings");
    return false;
  }
  return true;
}

void TQuenvalineGame::AddStandardAudioBusses() {
  static const char* const kNames[] = {"eMusicVolume", "eSoundVolume", "eSpeechVolume"};
  bool present[3] = {false, false, false};
  for (TQuenvalineObject* bus : TableObjects(*this, eAudioBusses))
    for (int i = 0; i < 3; ++i) present[i] = present[i] || bus->GetName().Equals(kNames[i]);
  for (int i = 0; i < 3; ++i) {
    if (present[i]) continue;
    TQelObjRef bus = CreateObject(eAudioBusses, GetGameObjectRef(), fGameAudioMixLinks, true);
    if (bus.IsNull()) return;
    bus.Get()->SetInt(fAudioBusType, kMixerBus, smChanged);
    bus.SetName(kNames[i]);
  }
}
