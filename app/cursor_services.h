// What the cursor control needs of the running animations, installed by the start-up (tests
// install fakes).
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "ecs/entity_id.h"

class TGAnimation;
class TQelObjRef;

class TCursorServices {
public:
  virtual void PreloadAnimation(const TQelObjRef& animation) = 0;
  virtual void UnloadAnimation(const TQelObjRef& animation) = 0;
  /// Starts the animation for the entity from its first frame at its own speed; null when
  /// nothing starts (an empty link, for one).
  virtual TGAnimation* StartAnimation(EntityId entity, const TQelObjRef& animation) = 0;
  /// Hides the running animation's data object.
  virtual void HideAnimation(TGAnimation* running) = 0;
  virtual void RemoveOwner(TGAnimation* running, EntityId entity) = 0;
  /// At the position, at its own scale, unrotated and opaque.
  virtual void DrawAnimation(TGAnimation* running, TPoint position) = 0;
  /// The width of the running animation's current picture; -1 when it has none.
  virtual int GetPictureWidth(TGAnimation* running) = 0;
  /// The interaction state has a target under the cursor.
  virtual bool HasInteractionTarget() = 0;

protected:
  ~TCursorServices() = default;
};

extern TServiceSlot<TCursorServices> gCursorServices;
