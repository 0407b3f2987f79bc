// The guard under which native code calls compiled script code: a script run-time error ends
// the guarded call and the caller goes on with its next step. The engine's hooks and the
// script front end's entries share it, so one failure reaches the innermost of either.
#pragma once

#include <exception>
#include <utility>

class TString;

/// How many guarded calls may run inside one another.
constexpr int kMaxGuardDepth = 10;
constexpr int kDefaultScriptTimeLimitMs = 5000;

/// What the script runtime throws once it has logged a run-time error; only a guard catches
/// it. An exception rather than a long jump, so the engine frames it passes through release
/// their locks and handles.
struct TScriptError {};

/// -1 while no guarded call runs.
int GetGuardDepth();
/// A local of the innermost guarded caller, where the script stack trace starts; null outside.
const void* GetStackTraceAnchor();
/// Logs the message and unwinds to the innermost guarded call. Outside every guarded call
/// there is nothing to unwind to: it only logs, and the script runtime stops on its own.
void RaiseScriptError(const TString& message);
/// Forgets every level (tests, and a new game after a broken one).
void ResetScriptGuard();
/// Milliseconds the outermost guarded call may run, the calls inside it included; 0 switches
/// the limit off. It is off too while the editor's debugger is connected, which may hold a
/// script at a breakpoint.
void SetScriptTimeLimitMs(int ms);
int GetScriptTimeLimitMs();
/// Whether the outermost guarded call has run past the time limit, or past its short time
/// once the calls are stopped.
bool ScriptCallOverTime();
/// Safe from any thread once the player is told to end: from then on a guarded call that runs
/// longer than 100 ms, from its start or from then, is over time whatever the limit or the
/// debugger, so that the frame a stuck script holds ends and the player shuts down in order.
void StopScriptCalls();
/// Whether the calls are stopped.
bool ScriptCallsStopped();
/// Logs a failure other than a script error that ended a guarded call (a native out of memory,
/// a run-time error of the code's interpreter): the script's failure, not the player's.
void ReportGuardedFailure(const char* what);

/// One nesting level for as long as it lives; refused, with a message, past the last level and
/// on any thread but the main one.
class TScriptGuardLevel {
public:
  explicit TScriptGuardLevel(const void* anchor);
  ~TScriptGuardLevel();
  TScriptGuardLevel(const TScriptGuardLevel&) = delete;
  TScriptGuardLevel& operator=(const TScriptGuardLevel&) = delete;
  bool Entered() const { return entered_; }

private:
  const void* savedAnchor_;
  bool entered_;
};

/// Runs call under the guard. False when it ended in a script error or another failure, or was
/// refused because kMaxGuardDepth guarded calls were already running or the caller is not the
/// main thread.
template <class TCall>
bool GuardedCall(TCall&& call) {
  int anchor = 0;
  TScriptGuardLevel level(&anchor);
  if (!level.Entered()) return false;
  try {
    std::forward<TCall>(call)();
  } catch (const TScriptError&) {
    return false;
  } catch (const std::exception& failure) {
    ReportGuardedFailure(failure.what());
    return false;
  }
  return true;
}
