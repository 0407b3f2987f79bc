// What the running actions ask of the game control, installed by the start-up (tests install fakes).
#pragma once

#include "base/geometry.h"
#include "base/service.h"

class TQelObjRef;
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

protected:
  ~TActionGameControl() = default;
};

extern TServiceSlot<TActionGameControl> gActionGameControl;
