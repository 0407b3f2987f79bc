// The queue and its recursive mutex.
#include "app/engine_events.h"

#include <mutex>

namespace {

std::recursive_mutex gEngineEventMutex;
std::vector<TEngineEvent> gEngineEvents;

}  // namespace

void PushEngineEvent(const TString& name, const TString& data) {
  std::lock_guard lock(gEngineEventMutex);
  gEngineEvents.push_back({name, data});
}

std::vector<TEngineEvent> TakeEngineEvents() {
  std::lock_guard lock(gEngineEventMutex);
  std::vector<TEngineEvent> events;
  events.swap(gEngineEvents);
  return events;
}
