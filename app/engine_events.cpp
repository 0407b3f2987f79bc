// The queue under its recursive mutex.
#include "app/engine_events.h"

void TEngineEventQueue::Push(const TString& name, const TString& data) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, data});
}

std::vector<TEngineEvent> TEngineEventQueue::Take() {
  std::lock_guard lock(mutex_);
  std::vector<TEngineEvent> events;
  // Swapping with a fresh local vector empties the queue under the lock without copying the queued
  // strings.
  events.swap(events_);
  return events;
}
