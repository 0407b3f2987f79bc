// The three failure reports over one report-and-unwind step.
#include "script/frontend/script_failures.h"

#include "base/log.h"
#include "base/script_guard.h"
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

void rangecheck_fail() { ReportAndUnwind(L"rangecheck fail"); }

void nullcheck_fail() { ReportAndUnwind(L"nullcheck fail"); }
