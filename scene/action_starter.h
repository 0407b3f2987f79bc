// What the scene and its interaction do with the running actions: start those a click or a
// hover matches, run a scene's start actions at once, and hold them while a menu shows. The
// running actions implement it, and whoever owns the scene or the interaction hands it over.
#pragma once

#include "data/qelobjref.h"

class TActionStarter {
public:
  /// Starts the action; one that is running already stays as it is.
  virtual void StartAction(const TQelObjRef& action) = 0;

protected:
  ~TActionStarter() = default;
};

/// What a running scene does with the running actions.
class TSceneActions {
public:
  /// Starts the action as TActionStarter does and runs its parts at once, up to the first that
  /// waits.
  virtual void StartActionNow(const TQelObjRef& action) = 0;
  /// A scene that changes to a menu suspends the running actions; the next normal scene
  /// continues them.
  virtual void StopActionsForMenu() = 0;
  virtual void ContinueActionsAfterMenu() = 0;

protected:
  ~TSceneActions() = default;
};
