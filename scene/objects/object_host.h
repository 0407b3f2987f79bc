// What running scene objects, items and buttons ask of the running animations and of the game
// control's interaction state. They come handed in the TComponentContext; tests hand fakes.
#pragma once

#include "data/qelobjref.h"
#include "ecs/entity_id.h"

class TGAnimation;

class TObjectAnimations {
public:
  /// Starts the animation for an owner entity (frame -1: the first); null when it does not run.
  virtual TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, int32_t mode, int32_t frame,
                                    float speed) = 0;
  /// Takes the entity off the animation's owners.
  virtual void RemoveOwner(TGAnimation* animation, EntityId owner) = 0;
  virtual TQelObjRef GetAnimationData(TGAnimation* animation) = 0;

protected:
  ~TObjectAnimations() = default;
};

class TObjectInteraction {
public:
  /// Handles the last pointer movement again, so that hover and action text follow.
  virtual void RepeatLastMouseMove() = 0;
  /// Forgets the hover and saved entities and clears GameCurrentObject and GameSavedObject.
  virtual void ResetInteractionState() = 0;

protected:
  ~TObjectInteraction() = default;
};
