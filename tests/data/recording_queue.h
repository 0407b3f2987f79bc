// An event queue that hands each queued event to a test, installed for its lifetime.
#pragma once

#include <functional>
#include <utility>

#include "data/event.h"

class TRecordingQueue final : public TEventQueue {
public:
  explicit TRecordingQueue(std::function<void(const Event&)> record) : record_(std::move(record)) {
    gEventQueue.Install(this);
  }
  ~TRecordingQueue() { gEventQueue.Install(nullptr); }
  TRecordingQueue(const TRecordingQueue&) = delete;
  TRecordingQueue& operator=(const TRecordingQueue&) = delete;

  void Queue(EventHandler*, const Event& event) override { record_(event); }

private:
  std::function<void(const Event&)> record_;
};
