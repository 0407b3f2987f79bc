// The cross-thread queue: order, handlers that go away, handlers that queue, and loaders that
// never wait for a handler.
#include "gui/events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/support.h"

namespace {

// Atomic because loader threads make the queued copies while the dispatching thread destroys them.
std::atomic<int> gLiveEvents{0};

/// Counts its instances, so that a copy freed twice or never shows.
class CountedEvent : public Event {
public:
  CountedEvent(int producer, int sequence) : Event(kEventLoadSaveProgress, nullptr), producer(producer), sequence(sequence) {
    ++gLiveEvents;
  }
  // Written out because the implicit copy constructor would not count, while the destructor would
  // still subtract, and the total would fall below zero.
  CountedEvent(const CountedEvent& other) : Event(other), producer(other.producer), sequence(other.sequence) {
    ++gLiveEvents;
  }
  ~CountedEvent() override { --gLiveEvents; }
  // Makes the copy with its full type; a plain Event in the queue would break the cast in
  // Receiver::HandleEvent.
  std::unique_ptr<Event> Clone() const override { return std::make_unique<CountedEvent>(*this); }
  int producer;
  int sequence;
};

class Receiver : public EventHandler {
public:
  // The cast holds only while tests queue nothing but CountedEvents to a Receiver. The event is
  // recorded before onEvent runs, so a callback sees it already in the list.
  bool HandleEvent(Event* event) override {
    const auto* counted = static_cast<CountedEvent*>(event);
    received.emplace_back(counted->producer, counted->sequence);
    if (onEvent) onEvent(*counted);
    return false;
  }
  std::vector<std::pair<int, int>> received;
  std::function<void(const CountedEvent&)> onEvent;
};

class EventQueueTest : public ::testing::Test {
protected:
  void SetUp() override {
    gEventQueue.Install(&GuiEventQueue());
    // Leftover events go before the counter is reset; destroyed afterwards, they would take it
    // below zero.
    DispatchQueuedEvents();
    gLiveEvents = 0;
  }
  void TearDown() override {
    // Drains while the queue is still installed, so that an event left by the test body is not
    // taken for a leak.
    DispatchQueuedEvents();
    EXPECT_EQ(gLiveEvents.load(), 0);
    gEventQueue.Install(nullptr);
  }
  static void Queue(EventHandler* target, int producer, int sequence) {
    // The temporary event dies at the end of this statement; what stays counted is the queue's own
    // copy.
    QueueEvent(target, CountedEvent(producer, sequence));
  }
};

TEST_F(EventQueueTest, DeliversInQueuedOrderAndFreesEveryCopy) {
  DispatchQueuedEvents();
  Receiver a, b;
  Queue(&a, 0, 1);
  Queue(&b, 0, 1);
  Queue(&a, 0, 2);
  // An event without a target is not queued: four calls leave three events.
  Queue(nullptr, 0, 3);
  EXPECT_EQ(QueuedEventCount(), 3u);
  EXPECT_TRUE(a.received.empty());
  DispatchQueuedEvents();
  EXPECT_EQ(a.received, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
  EXPECT_EQ(b.received, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(QueuedEventCount(), 0u);
  EXPECT_EQ(gLiveEvents.load(), 0);
}

TEST_F(EventQueueTest, AHandlerDestroyedBeforeOrDuringTheDispatchReceivesNothing) {
  Receiver first;
  auto before = std::make_unique<Receiver>();
  auto during = std::make_unique<Receiver>();
  Queue(before.get(), 0, 1);
  Queue(&first, 0, 1);
  Queue(during.get(), 0, 1);
  Queue(during.get(), 0, 2);
  before.reset();
  // Runs in the middle of the dispatch, while both events for this receiver still wait behind the
  // current one.
  first.onEvent = [&](const CountedEvent&) { during.reset(); };
  // Destroying a handler takes its events out at once: four were queued, and one went with the
  // first receiver.
  EXPECT_EQ(QueuedEventCount(), 3u);
  DispatchQueuedEvents();
  EXPECT_EQ(first.received.size(), 1u);
  // Delivered to, the destroyed receivers would be a use after free (AddressSanitizer).
  EXPECT_EQ(QueuedEventCount(), 0u);
  EXPECT_EQ(gLiveEvents.load(), 0);
}

TEST_F(EventQueueTest, EventsQueuedByAHandlerArriveInTheSamePassBehindTheOthers) {
  Receiver a, b;
  a.onEvent = [&](const CountedEvent& event) {
    // Sequences 1 and 2 are passed on. The queue starts as a1, a2, b9, and each echo joins the
    // end, so b gets 9 first and then the echoes, marked as producer 1.
    if (event.sequence < 3) Queue(&b, 1, event.sequence);
  };
  Queue(&a, 0, 1);
  Queue(&a, 0, 2);
  Queue(&b, 0, 9);
  DispatchQueuedEvents();
  EXPECT_EQ(b.received, (std::vector<std::pair<int, int>>{{0, 9}, {1, 1}, {1, 2}}));
  EXPECT_EQ(QueuedEventCount(), 0u);
}

// The handler runs until the loader has queued its event: held through the handler, the queue's
// lock would keep the loader out until the handler gave up waiting for it.
TEST_F(EventQueueTest, ALoaderNeverWaitsForASlowHandler) {
  // Guards the two flags inHandler and queued, which carry the handshake between the handler and
  // the loader.
  std::mutex mutex;
  std::condition_variable changed;
  bool inHandler = false, queued = false, queuedDuringTheHandler = false;
  Receiver slow;
  slow.onEvent = [&](const CountedEvent&) {
    std::unique_lock<std::mutex> lock(mutex);
    inHandler = true;
    changed.notify_all();
    // Only a loader kept out for good reaches the limit.
    const auto limit = std::chrono::duration<double>(10 * testsupport::TimeScale());
    // The wait releases the mutex, so the loader can set its flag; at the limit it returns the
    // predicate's value, false.
    queuedDuringTheHandler = changed.wait_for(lock, limit, [&] { return queued; });
  };
  Receiver other;
  Queue(&slow, 0, 1);
  std::thread loader([&] {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Holds the loader back until the handler is running, so that its event is queued during the
      // handler and not before it.
      changed.wait(lock, [&] { return inHandler; });
    }
    Queue(&other, 1, 1);
    std::lock_guard<std::mutex> lock(mutex);
    queued = true;
    changed.notify_all();
  });
  DispatchQueuedEvents();
  loader.join();
  EXPECT_TRUE(queuedDuringTheHandler) << "the loader waited for the handler to end";
  // Delivers the loader's event even if it was queued only after the first pass ended.
  DispatchQueuedEvents();
  EXPECT_EQ(other.received.size(), 1u);
}

// Four loaders against the dispatching main thread; two handlers go while their events wait,
// one queues more from its handler.
TEST_F(EventQueueTest, FourProducersAgainstTheDispatcherKeepEachTargetsOrder) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 10000;
  constexpr int kLasting = 4;
  std::vector<std::unique_ptr<Receiver>> lasting;
  for (int i = 0; i < kLasting; ++i) lasting.push_back(std::make_unique<Receiver>());
  std::vector<std::unique_ptr<Receiver>> doomed;
  for (int i = 0; i < 2; ++i) doomed.push_back(std::make_unique<Receiver>());
  // Counts the producers that will not touch the doomed vector again. Clearing it earlier would
  // race with their reads of its elements.
  std::atomic<int> pastDoomed{0};
  std::atomic<int> finished{0};
  int echoes = 0;
  lasting[0]->onEvent = [&](const CountedEvent& event) {
    // Only loaders' events are echoed, so an echo can't cause another. Sequences 0, 500 to 9500
    // all fall to this receiver: 20 from each producer, 80 echoes in all.
    if (event.producer < kProducers && event.sequence % 500 == 0) Queue(lasting[1].get(), kProducers, echoes++);
    // Once no loader names them any more, the doomed go while their events still wait.
    if (pastDoomed == kProducers && !doomed.empty()) doomed.clear();
  };
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        if (i < kPerProducer / 2) Queue(doomed[static_cast<size_t>(i % 2)].get(), p, i);
        // Comes after this producer's last use of a doomed receiver, at i = 4999.
        if (i == kPerProducer / 2) ++pastDoomed;
        Queue(lasting[static_cast<size_t>(i % kLasting)].get(), p, i);
      }
      ++finished;
    });
  while (finished < kProducers || QueuedEventCount() > 0 || !doomed.empty()) {
    DispatchQueuedEvents();
    // Wakes the first receiver's handler once more so that it can clear the doomed, without which
    // the loop would not end. The sequence -1 keeps this event out of the order check and the
    // total.
    if (finished == kProducers && !doomed.empty()) Queue(lasting[0].get(), kProducers, -1);
  }
  for (std::thread& producer : producers) producer.join();
  DispatchQueuedEvents();
  size_t total = 0;
  for (const auto& receiver : lasting) {
    std::map<int, int> last;
    for (const auto& [producer, sequence] : receiver->received) {
      if (sequence < 0) continue;
      auto it = last.find(producer);
      if (it != last.end()) {
        // Gaps are normal, as a receiver gets every fourth sequence of a producer (1, 5, 9).
        // Strictly less also catches an event delivered twice.
        EXPECT_LT(it->second, sequence) << "producer " << producer;
      }
      last[producer] = sequence;
      ++total;
    }
  }
  // 4 * 10000 + 80 echoes = 40080; events for the doomed are not part of it.
  EXPECT_EQ(total, static_cast<size_t>(kProducers * kPerProducer + echoes));
  EXPECT_EQ(QueuedEventCount(), 0u);
  EXPECT_EQ(gLiveEvents.load(), 0);
}

}  // namespace
