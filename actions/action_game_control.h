// What the running actions ask of the game control, installed by the start-up (tests install fakes).
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "data/qelobjref.h"

#include <cstdint>

class TQuenvaline;
struct TObjectTween;

class TActionGameControl {
public:
  /// The game database whose tables hold the actions and their active records.
  virtual TQuenvaline* GetGameDb() = 0;
  /// Adds the object tween, or replaces the running one of the same object and field.
  virtual void AddObjectTween(const TObjectTween& tween) = 0;

  // What skipping a cutscene reads and applies at its end.
  /// The data objects of the current character and scene (null handles when there are none).
  virtual TQelObjRef GetCurrentCharacterData() = 0;
  virtual TQelObjRef GetCurrentSceneData() = 0;
  /// Every character ends its walk, and the scroll target is taken, at once.
  virtual void FinishCharacterWalks() = 0;
  virtual void ApplyScrollTarget() = 0;
  virtual void CancelInteraction() = 0;
  /// Makes the character current on the scene.
  virtual void ChangeCharacter(const TQelObjRef& character, const TQelObjRef& scene) = 0;
  /// The scene control's stored point.
  virtual void SetStoredPoint(const TPoint& point) = 0;

  // What the built-in parts ask of the scene control and the running scene; without a running
  // game nothing changes.
  /// A scene change (its fades) is in progress.
  virtual bool IsSceneChanging() { return false; }
  virtual void ChangeScene(const TQelObjRef& /*scene*/, bool /*fade*/) {}
  virtual void BeamCharacterToObject(const TQelObjRef& /*character*/, const TQelObjRef& /*object*/, bool /*fade*/,
                                     int32_t /*direction*/) {}
  /// On the current scene, at once.
  virtual void PlaceCharacterAtObject(const TQelObjRef& /*character*/, const TQelObjRef& /*object*/,
                                      int32_t /*direction*/) {}
  /// False while a text waits or a dialog is open.
  virtual bool IsTextIdle() { return true; }
  /// Makes the character the current one on its own scene.
  virtual void SwitchCharacter(const TQelObjRef& /*character*/, bool /*fade*/) {}
  /// The data object of the character's running instance; the current character's for an empty
  /// link or one that does not run.
  virtual TQelObjRef GetCharacterData(const TQelObjRef& character) {
    return character.IsNull() ? GetCurrentCharacterData() : character;
  }
  /// The walk state of the character's running instance (2 standing, 3 walking, 5 turning).
  virtual int32_t GetCharacterWalkState(const TQelObjRef& /*character*/) { return 2; }
  /// The destination becomes the position, a walk ends standing, its targets are cleared.
  virtual void StopCharacterWalking(const TQelObjRef& /*character*/) {}
  /// On the character's own scene it moves there (direction -1 keeps it); else it changes scene.
  virtual void SetCharacterPosition(const TQelObjRef& /*character*/, const TQelObjRef& /*scene*/,
                                    const TPoint& /*position*/, int32_t /*direction*/) {}
  /// Whether an outfit change lets go of the old outfit's animations.
  virtual void SetUnloadOnOutfitChange(const TQelObjRef& /*character*/, bool /*on*/) {}
  /// The used item stops being used (only the given one), a picked one's cursor too.
  virtual void DropUsedItem() {}
  virtual void DropUsedItemIfEqual(const TQelObjRef& /*item*/) {}
  virtual void PreloadAnimationFrames(const TQelObjRef& /*animation*/) {}
  virtual void UnloadAnimationFrames(const TQelObjRef& /*animation*/) {}
  /// The current scene's view.
  virtual TSize GetSceneViewSize() { return {}; }
  virtual void SetLightMapFade(int32_t /*durationMs*/) {}
  /// Fades the object hints of the running scene in or out and steps that fade once at once.
  virtual void ShowObjectHints(bool /*show*/, int32_t /*durationMs*/) {}

protected:
  ~TActionGameControl() = default;
};

extern TServiceSlot<TActionGameControl> gActionGameControl;
