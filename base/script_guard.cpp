// The guard's nesting depth and stack-trace anchor, process-wide on the main thread.
#include "base/script_guard.h"

#include "base/log.h"
#include "base/process_registries.h"
#include "base/tstring.h"

#include <thread>

namespace {

int gGuardDepth = -1;
const void* gStackTraceAnchor = nullptr;
// Static initialisation runs on the main thread, the only one scripts run on.
const std::thread::id gScriptThread = std::this_thread::get_id();
const TProcessRegistry kScriptGuardRegistry(L"script guard", ResetScriptGuard);

bool MayEnter() {
  if (std::this_thread::get_id() != gScriptThread) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Script call refused: scripts run on the main thread only");
    return false;
  }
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
  if (gGuardDepth < 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"The script error happened outside a guarded call");
    return;
  }
  throw TScriptError();
}

void ResetScriptGuard() {
  gGuardDepth = -1;
  gStackTraceAnchor = nullptr;
}

TScriptGuardLevel::TScriptGuardLevel(const void* anchor) : savedAnchor_(gStackTraceAnchor), entered_(MayEnter()) {
  if (!entered_) return;
  ++gGuardDepth;
  gStackTraceAnchor = anchor;
}

TScriptGuardLevel::~TScriptGuardLevel() {
  if (!entered_) return;
  --gGuardDepth;
  gStackTraceAnchor = savedAnchor_;
}
