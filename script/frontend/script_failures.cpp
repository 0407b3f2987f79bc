// The three failure reports over one report-and-unwind step.
#include "script/frontend/script_failures.h"

#include "base/log.h"
#include "base/script_guard.h"
#include "base/tstring.h"
#include "script/frontend/compiled_functions.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void ReportAndUnwind(const TString& failure) {
  if (gLogLevel >= kLogError) {
    LogMessage(kLogError, L"%s", failure.c_str());
    const std::string trace = BuildScriptStackTrace();
    if (!trace.empty()) LogWithUTF8(kLogError, L"%s", trace);
  }
  if (GetGuardDepth() >= 0) throw TScriptError();
  // No jump target: going on would run the script past its failure.
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s: no guarded call to return to, the player ends", failure.c_str());
  std::fprintf(stderr, "%s: no guarded call\n", ToUTF8(failure).c_str());
  std::abort();
}

}  // namespace

void ScriptFail(const char* message) {
  ReportAndUnwind(TString::Format(L"fail: %s", FromUTF8(message ? message : "").c_str()));
}

void CheckScriptCallTime() {
  if (!ScriptCallOverTime()) return;
  const int ms = GetScriptTimeLimitMs();
  // Every check past the limit fails again, so a call that goes on after an inner call failed
  // is stopped too, up to the engine's own call.
  if (ScriptCallsStopped()) ReportAndUnwind(L"fail: the script was stopped: the player is ending");
  ReportAndUnwind(ms % 1000 == 0
                      ? TString::Format(L"fail: the script ran longer than %d s without returning and was stopped", ms / 1000)
                      : TString::Format(L"fail: the script ran longer than %d ms without returning and was stopped", ms));
}

void rangecheck_fail() { ReportAndUnwind(L"rangecheck fail"); }

void nullcheck_fail() { ReportAndUnwind(L"nullcheck fail"); }
