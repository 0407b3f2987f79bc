// The least of the GUI's events that the database needs: an event, its queue, and a hook to it.
#pragma once

#include <cstdint>
#include <memory>

#include "base/service.h"

/// The receiver of queued events; the GUI toolkit defines it.
class EventHandler;

class Event {
public:
  virtual ~Event() = default;
  virtual std::unique_ptr<Event> Clone() const = 0;
  int32_t type = 0;
};

/// The GUI's global queue; callable from any thread when the GUI's is.
class TEventQueue {
public:
  virtual void Queue(EventHandler* target, const Event& event) = 0;

protected:
  ~TEventQueue() = default;
};
/// The GUI installs its queue.
extern TServiceSlot<TEventQueue> gEventQueue;

/// Hands a copy of the event to the installed queue; nothing without a target.
void QueueEvent(EventHandler* target, const Event& event);
