// What the cursor control needs of the running animations beyond what entity owners already
// reach, and of the interaction state; installed by the start-up (tests install fakes).
#pragma once

#include "base/service.h"

class TQelObjRef;

class TCursorServices {
public:
  virtual void PreloadAnimation(const TQelObjRef& animation) = 0;
  virtual void UnloadAnimation(const TQelObjRef& animation) = 0;
  /// Hides the animation that runs for the data object.
  virtual void HideAnimation(const TQelObjRef& animation) = 0;
  /// The interaction state has a target under the cursor.
  virtual bool HasInteractionTarget() = 0;

protected:
  ~TCursorServices() = default;
};

extern TServiceSlot<TCursorServices> gCursorServices;
