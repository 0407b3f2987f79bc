// The installed editor channel and the remote mutex.
#include "base/editor_channel.h"

#include "base/thread.h"

#include <sched.h>

#include <atomic>

namespace {

std::atomic<TEditorChannel*> gEditorChannel{nullptr};

[[maybe_unused]] const bool gRemoteMutexAtLoad = (GetRemoteMutex(), true);

}  // namespace

TEditorChannel* GetEditorChannel() { return gEditorChannel.load(std::memory_order_acquire); }

void SetEditorChannel(TEditorChannel* channel) { gEditorChannel.store(channel, std::memory_order_release); }

// Never destroyed, so exit-time code may still use the channel.
TMutex& GetRemoteMutex() {
  static TMutex* const mutex = new TMutex;
  return *mutex;
}

bool TEditorChannel::WaitForData(int) {
  sched_yield();
  return false;
}
