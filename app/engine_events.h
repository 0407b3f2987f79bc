// The engine-event queue: (name, data) pairs that any thread queues and the main loop delivers.
#pragma once

#include "base/tstring.h"

#include <mutex>
#include <vector>

struct TEngineEvent {
  TString name;
  TString data;
};

class TEngineEventQueue {
public:
  /// Thread-safe.
  void Push(const TString& name, const TString& data);
  /// Everything queued so far, oldest first; the queue is empty afterwards.
  std::vector<TEngineEvent> Take();

private:
  std::recursive_mutex mutex_;
  std::vector<TEngineEvent> events_;
};
