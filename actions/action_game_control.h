// What the running actions ask of the game control, installed by the start-up (tests install fakes).
#pragma once

#include "base/service.h"

class TQuenvaline;
struct TObjectTween;

class TActionGameControl {
public:
  /// The game database whose tables hold the actions and their active records.
  virtual TQuenvaline* GetGameDb() = 0;
  /// Adds the object tween, or replaces the running one of the same object and field.
  virtual void AddObjectTween(const TObjectTween& tween) = 0;

protected:
  ~TActionGameControl() = default;
};

extern TServiceSlot<TActionGameControl> gActionGameControl;
