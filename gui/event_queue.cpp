// The process-wide queue of events that loader and saver threads hand to the main thread.
#include "base/thread.h"
#include "gui/events.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

namespace {

struct TQueuedEvent {
  std::unique_ptr<Event> event;
  EventHandler* target = nullptr;
};

class TGuiEventQueue final : public TEventQueue {
public:
  void Queue(EventHandler* target, const Event& event) override {
    if (!target) return;
    std::unique_ptr<Event> copy = event.Clone();
    TMutexLocker lock(&mutex_);
    pending_.push_back({std::move(copy), target});
  }

  // One entry at a time leaves the shared lists, so a handler destroyed meanwhile (on any
  // thread) is still found in what waits, and nothing is delivered to it.
  bool TakeNext(TQueuedEvent& out) {
    TMutexLocker lock(&mutex_);
    if (delivering_.empty()) {
      if (pending_.empty()) return false;
      delivering_.swap(pending_);
    }
    out = std::move(delivering_.front());
    delivering_.pop_front();
    return true;
  }

  void Forget(EventHandler* handler) {
    std::deque<TQueuedEvent> freed;
    {
      TMutexLocker lock(&mutex_);
      for (std::deque<TQueuedEvent>* list : {&delivering_, &pending_}) {
        auto keep = std::stable_partition(list->begin(), list->end(),
                                          [handler](const TQueuedEvent& entry) { return entry.target != handler; });
        std::move(keep, list->end(), std::back_inserter(freed));
        list->erase(keep, list->end());
      }
    }
    // The copies are freed outside the lock: an event's destructor may be anything.
  }

  size_t Count() {
    TMutexLocker lock(&mutex_);
    return delivering_.size() + pending_.size();
  }

private:
  TMutex mutex_;
  std::deque<TQueuedEvent> pending_;
  std::deque<TQueuedEvent> delivering_;
};

// Never destroyed: handlers that live in static storage may go after it.
TGuiEventQueue& Queue() {
  static TGuiEventQueue* queue = new TGuiEventQueue;
  return *queue;
}

}  // namespace

EventHandler::~EventHandler() { Queue().Forget(this); }

TEventQueue& GuiEventQueue() { return Queue(); }

void DispatchQueuedEvents() {
  TQueuedEvent entry;
  while (Queue().TakeNext(entry)) {
    entry.target->HandleEvent(entry.event.get());
    entry.event.reset();
  }
}

size_t QueuedEventCount() { return Queue().Count(); }
