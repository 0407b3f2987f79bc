// The engine-event queue: (name, data) pairs that any thread queues and the main loop delivers.
#pragma once

#include "base/tstring.h"

#include <vector>

struct TEngineEvent {
  TString name;
  TString data;
};

/// Thread-safe.
void PushEngineEvent(const TString& name, const TString& data);
/// Everything queued so far, oldest first; the queue is empty afterwards.
std::vector<TEngineEvent> TakeEngineEvents();
