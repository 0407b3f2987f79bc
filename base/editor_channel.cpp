// The installed editor channel and the remote mutex.
#include "base/editor_channel.h"

#include "base/editor_messages.h"
#include "base/thread.h"

#include <sched.h>

namespace {

[[maybe_unused]] const bool gRemoteMutexAtLoad = (GetRemoteMutex(), true);

}  // namespace

TServiceSlot<TEditorChannel> gEditorChannel(L"The editor channel");

// Never destroyed, so exit-time code may still use the channel.
TMutex& GetRemoteMutex() {
  static TMutex* const mutex = new TMutex;
  return *mutex;
}

bool TEditorChannel::WaitForData(int) {
  sched_yield();
  return false;
}

void TEditorChannel::SendLogLine(const std::string& line) {
  TMutexLocker remote(&GetRemoteMutex());
  SendData(kTagLog, line.data(), line.size());
}
