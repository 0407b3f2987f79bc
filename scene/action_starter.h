// What the scene's interaction starts when a click or a hover matches an action: the running
// actions implement it, and whoever owns the interaction hands it over.
#pragma once

#include "data/qelobjref.h"

class TActionStarter {
public:
  /// Starts the action; one that is running already stays as it is.
  virtual void StartAction(const TQelObjRef& action) = 0;

protected:
  ~TActionStarter() = default;
};
