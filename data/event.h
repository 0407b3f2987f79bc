// The least of the GUI's events that the database needs: an event, its queue, and a hook to it.
#pragma once

#include <cstdint>
#include <memory>

/// The receiver of queued events; the GUI toolkit defines it.
class EventHandler;

class Event {
public:
  virtual ~Event() = default;
  virtual std::unique_ptr<Event> Clone() const = 0;
  int32_t type = 0;
};

/// The GUI installs its global queue; callable from any thread when the hook is.
using TQueueEventHook = void (*)(EventHandler* target, const Event& event);
void SetQueueEventHook(TQueueEventHook hook);
/// Hands a copy of the event to the installed queue; nothing without one or without a target.
void QueueEvent(EventHandler* target, const Event& event);
