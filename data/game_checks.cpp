// The repairs that every load of a game gets, and the standard audio busses.
#include "base/log.h"
#include "data/game_animations.h"
#include "data/game_database.h"
#include "data/game_fields.h"
#include "data/game_refs.h"
#include "data/game_tables.h"

namespace {

// Repairs the data of a loaded game in two stages and adds the audio busses a game needs.
// CheckLoadedData first places objects, clamps operators, draws random values and derives the
// scroll distances, whatever its argument. Unless told to skip the rest, it then resolves mirrored
// animations, lifts short pauses and demands a first character. The helpers above it each repair
// one object and leave one that needs no repair as it is.
enum : int32_t {
  kGameWindowResolution = 126,
  kPointPosition = 146,
  kAnimationPause = 188,
  kAnimationMirror = 284,
  kAnimationDirection = 285,
  kGameFirstCharacter = 303,
  kObjectPosition = 339,
  kObjectIsItem = 350,
  kAnimationPropertyFrames = 576,
  kWaySystemPoints = 639,
  kSceneCurrentWaySystem = 641,
  kGameHorizontalScrollDistance = 667,
  kGameVerticalScrollDistance = 668,
  kAudioBusType = 829,
  kGameAudioMixLinks = 834,
  kObjectValueOperator = 847,
  kDialogPartValueOperator = 886,
};

constexpr int32_t kWaitCommand = 30;
constexpr int32_t kShortestPause = 15;  // milliseconds, for animation frames and waits
constexpr int32_t kMixerBus = 1;

TQelObjList TableObjects(TQuenvalineGame& game, int32_t tableId) {
  TQelObjList objects;
  game.GetTableObjects(tableId, objects, false);
  return objects;
}

// An object placed nowhere stands on the first point of its scene's current way system.
void PlaceObject(TQuenvalineObject& object) {
  const TPoint& position = object.GetPoint(kObjectPosition);
  // Only (-1, -1) means unplaced, so an object at (-1, 40) stays where it is. Items are left alone
  // even when unplaced.
  if (object.GetBool(kObjectIsItem) || position.x != -1 || position.y != -1) return;
  TQuenvalineObject* scene = object.GetParent();
  TQuenvalineObject* waySystem = scene ? scene->GetLink(kSceneCurrentWaySystem) : nullptr;
  TQelObjList points;
  // Without a way system, or with one that has no points, the object stays unplaced.
  if (!waySystem || !waySystem->GetLinkList(kWaySystemPoints, 0, points) || !points.Get(0)) return;
  object.SetPoint(kObjectPosition, points.Get(0)->GetPoint(kPointPosition), smChanged);
}

void ClampToZero(TQuenvalineObject& object, int32_t fieldId) {
  if (object.GetInt(fieldId) < 0) object.SetInt(fieldId, 0, smChanged);
}

// A mirroring animation is a copy of the one it mirrors, with its own direction and its sprites
// flagged as mirrored.
void ResolveMirror(TQuenvalineObject& animation) {
  TQuenvalineObject* mirrored = animation.GetLink(kAnimationMirror);
  if (!mirrored || mirrored->GetKey().tableId != eAnimations) return;
  if (mirrored == &animation && gLogLevel >= 1)
    LogMessage(1, L"The animation '%s' (id: %d) mirrors itself.", animation.GetNamePath(3).c_str(),
               animation.GetKey().objectId);
  // Read before CopyFrom, because the copy would otherwise leave the mirrored animation's
  // direction here.
  const int32_t direction = animation.GetInt(kAnimationDirection);
  animation.CopyFrom(*mirrored, false, nullptr);
  animation.SetInt(kAnimationDirection, direction, smChanged);
  TAnimationRef(&animation).SetSpritesFlag(true);
  // The link is set again after the copy, which takes its contents from the mirrored animation;
  // this keeps the animation resolvable as a mirror on the next load.
  animation.SetLink(kAnimationMirror, mirrored->GetKey(), true);
  // Property frames are fetched only when the list is still empty after the copy, so frames
  // already present are kept.
  if (animation.GetListCount(kAnimationPropertyFrames) == 0) {
    TQelObjList frames;
    mirrored->GetLinkList(kAnimationPropertyFrames, 1, frames);
    animation.SetLinkList(kAnimationPropertyFrames, frames, true);
  }
}

// Zero and negative pauses are raised too: 0, -5 and 10 all become 15, while 16 stays.
void RaiseToShortestPause(TQuenvalineObject& object, int32_t fieldId) {
  if (object.GetInt(fieldId) <= kShortestPause) object.SetInt(fieldId, kShortestPause, smChanged);
}

}  // namespace

// False means that the game cannot be used, and UpgradeGameData then stops before its later steps
// and the audio busses.
bool TQuenvalineGame::CheckLoadedData(bool skipChecks) {
  for (TQuenvalineObject* object : TableObjects(*this, eObjects)) {
    PlaceObject(*object);
    ClampToZero(*object, kObjectValueOperator);
  }
  for (TQuenvalineObject* part : TableObjects(*this, eDialogParts)) ClampToZero(*part, kDialogPartValueOperator);
  for (TQuenvalineObject* value : TableObjects(*this, eValues))
    if (value->GetBool(fValueRandom))
      TValueRef(value).SetRandom(value->GetInt(fValueRandomMin), value->GetInt(fValueRandomMax));

  TQuenvalineObject& game = *GetGameObject();
  const TPoint resolution = game.GetPoint(kGameWindowResolution);
  // Both sides must be at least 1, otherwise the fixed distances apply. A 1920 x 1080 window gives
  // 1920 / 6 = 320 and 1080 / 16 = 67, the division dropping the fraction.
  const bool sized = resolution.x >= 1 && resolution.y >= 1;
  game.SetInt(kGameHorizontalScrollDistance, sized ? resolution.x / 6 : 100, smChangedSilent);
  game.SetInt(kGameVerticalScrollDistance, sized ? resolution.y / 16 : 30, smChangedSilent);
  if (skipChecks) return true;

  for (TQuenvalineObject* animation : TableObjects(*this, eAnimations)) {
    // Mirroring comes before the pause repair: a pause of 5 copied from an animation not yet
    // repaired is raised to 15 right after, so the table's order does not matter.
    ResolveMirror(*animation);
    RaiseToShortestPause(*animation, kAnimationPause);
  }
  // A wait given in milliseconds (unit 0) waits at least one frame's worth.
  for (TQuenvalineObject* part : TableObjects(*this, eActionParts))
    if (part->GetInt(fActionPartCommand) == kWaitCommand && part->GetInt(fActionPartAltInt) == 0)
      RaiseToShortestPause(*part, fActionPartInt);

  // A game without scenes passes, so an empty or new project can be loaded before it has a
  // character.
  if (GetTableObjectCount(eScenes) > 0 && !game.GetLink(kGameFirstCharacter)) {
    if (gLogLevel >= 0)
      LogMessage(0, L"The game must have one character activated as first character in the game settings");
    return false;
  }
  return true;
}

void TQuenvalineGame::AddStandardAudioBusses() {
  static const char* const kNames[] = {"eMusicVolume", "eSoundVolume", "eSpeechVolume"};
  bool present[3] = {false, false, false};
  // Busses are recognised by name alone. If only "eSoundVolume" exists, the flags become false,
  // true, false and the loop below creates the other two; a second run then adds nothing.
  for (TQuenvalineObject* bus : TableObjects(*this, eAudioBusses))
    for (int i = 0; i < 3; ++i) present[i] = present[i] || bus->GetName().Equals(kNames[i]);
  for (int i = 0; i < 3; ++i) {
    if (present[i]) continue;
    TQelObjRef bus = CreateObject(eAudioBusses, GetGameObjectRef(), kGameAudioMixLinks, true);
    // A failed creation ends the whole run, leaving the busses after it uncreated too.
    if (bus.IsNull()) return;
    bus.Get()->SetInt(kAudioBusType, kMixerBus, smChanged);
    bus.SetName(kNames[i]);
  }
}
