// The game control's list of delayed calls serving the script language's Delay, NextFrame and
// Qel.SetDelay.
#pragma once

#include "script/binding/script_frame_calls.h"

class TGameControl;

class TScriptDelayServices final : public TScriptDelayHost {
public:
  explicit TScriptDelayServices(TGameControl& control) : control_(control) {}

  void AddDelayedCall(void* object, double delayMs) override;

private:
  TGameControl& control_;
};
