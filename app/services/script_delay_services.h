// The main loop's list of delayed calls serving the script language's Delay, NextFrame and
// Qel.SetDelay.
#pragma once

#include "script/binding/script_frame_calls.h"

class TMainLoop;

class TScriptDelayServices final : public TScriptDelayHost {
public:
  explicit TScriptDelayServices(TMainLoop& loop) : loop_(loop) {}

  bool AddDelayedCall(void* object, double delayMs) override;

private:
  TMainLoop& loop_;
};
