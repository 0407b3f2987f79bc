// The messages of condition evaluation.
#include "data/condition_eval.h"

#include "base/log.h"

// Formats the texts EvaluateCondition logs when it gives up with false; it joins the chain entries
// itself and passes the finished path to the cycle report.
TString ConditionChainEntry(const TString& name, int32_t id) {
  return TString::Format(L"'%s' (id: %d)", name.c_str(), id);
}

void ReportConditionCycle(const TString& firstName, int32_t firstId, const TString& chain) {
  // The level check spares the formatting, not the building of chain.
  if (gLogLevel >= 1)
    LogMessage(1, L"Tried to evaluate condition '%s' (id: %d) which has a cyclic reference: %s",
               firstName.c_str(), firstId, chain.c_str());
}

void ReportConditionTooDeep(const TString& name, int32_t id) {
  if (gLogLevel >= 1)
    LogMessage(1, L"Tried to evaluate condition '%s' (id: %d) nested deeper than %d conditions",
               name.c_str(), id, kMaxConditionDepth);
}
