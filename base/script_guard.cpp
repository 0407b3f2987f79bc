// The guard's nesting depth and stack-trace anchor, process-wide on the main thread.
#include "base/script_guard.h"

#include "base/editor_channel.h"
#include "base/log.h"
#include "base/process_registries.h"
#include "base/tstring.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

// Level of the innermost guarded call: 0 for the outermost, and at most kMaxGuardDepth - 1 because
// MayEnter refuses to go deeper.
int gGuardDepth = -1;
const void* gStackTraceAnchor = nullptr;
int gTimeLimitMs = kDefaultScriptTimeLimitMs;
TClock::time_point gCallStart;  // of the outermost guarded call
TClock::time_point gDeadline;
// The steady clock's ticks when the calls were stopped (by the terminate signals' watcher
// thread); 0 before.
std::atomic<TClock::rep> gStoppedSince{0};
constexpr std::chrono::milliseconds kStoppedCallTime{100};
// Static initialisation runs on the main thread, the only one scripts run on.
const std::thread::id gScriptThread = std::this_thread::get_id();
// ResetScriptGuard leaves the time limit and the stop mark alone, so both are put back here
// separately.
const TProcessRegistry kScriptGuardRegistry(L"script guard", [] {
  ResetScriptGuard();
  gTimeLimitMs = kDefaultScriptTimeLimitMs;
  gStoppedSince.store(0);
});

bool MayEnter() {
  // The thread is checked before the depth is read, because the depth is a plain int that only the
  // script thread may touch.
  if (std::this_thread::get_id() != gScriptThread) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Script call refused: scripts run on the main thread only");
    return false;
  }
  // The depth starts at -1, so with a limit of 10 the tenth nested call runs at level 9, and an
  // eleventh is refused because 9 + 1 >= 10.
  if (gGuardDepth + 1 >= kMaxGuardDepth) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Script call refused: more than %d guarded calls inside one another", kMaxGuardDepth);
    return false;
  }
  return true;
}

}  // namespace

int GetGuardDepth() { return gGuardDepth; }

const void* GetStackTraceAnchor() { return gStackTraceAnchor; }

void RaiseScriptError(const TString& message) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"Script error: %s", message.c_str());
  // This path returns normally, so code after a call to RaiseScriptError can still run.
  if (gGuardDepth < 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"The script error happened outside a guarded call");
    return;
  }
  throw TScriptError();
}

void ReportGuardedFailure(const char* what) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"fail: %s", FromUTF8(what ? what : "").c_str());
}

void ResetScriptGuard() {
  gGuardDepth = -1;
  gStackTraceAnchor = nullptr;
}

void SetScriptTimeLimitMs(int ms) { gTimeLimitMs = ms > 0 ? ms : 0; }

int GetScriptTimeLimitMs() { return gTimeLimitMs; }

bool ScriptCallOverTime() {
  if (gGuardDepth < 0) return false;
  const TClock::time_point now = TClock::now();
  // The 100 ms count from the later of the call's start and the stop. With a stop at 1500 ms, a
  // call begun at 1000 is over time after 1600, and one begun at 2000 after 2100.
  if (const TClock::rep since = gStoppedSince.load(); since != 0)
    if (now > std::max(gCallStart, TClock::time_point(TClock::duration(since))) + kStoppedCallTime) return true;
  if (gTimeLimitMs == 0 || now <= gDeadline) return false;
  const TEditorChannel* channel = gEditorChannel.Find();
  return !channel || !channel->IsConnected();
}

// At least 1 is stored, since 0 means that the calls are not stopped.
void StopScriptCalls() { gStoppedSince.store(std::max<TClock::rep>(1, TClock::now().time_since_epoch().count())); }

bool ScriptCallsStopped() { return gStoppedSince.load() != 0; }

TScriptGuardLevel::TScriptGuardLevel(const void* anchor) : savedAnchor_(gStackTraceAnchor), entered_(MayEnter()) {
  if (!entered_) return;
  // Only the outermost call sets the clock, so nested calls share its time: under a 5000 ms limit,
  // a call entered after 4000 ms has 1000 left.
  if (gGuardDepth < 0) {
    gCallStart = TClock::now();
    gDeadline = gCallStart + std::chrono::milliseconds(gTimeLimitMs);
  }
  ++gGuardDepth;
  gStackTraceAnchor = anchor;
}

TScriptGuardLevel::~TScriptGuardLevel() {
  // A refused level changed nothing on entry; undoing it would take a level away from the calls
  // still running.
  if (!entered_) return;
  --gGuardDepth;
  gStackTraceAnchor = savedAnchor_;
}
