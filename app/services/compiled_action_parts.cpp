// The interpreter's compiled parts, handed to the binding's guarded calls.
#include "app/services/compiled_action_parts.h"

#include "actions/running_actions.h"
#include "script/binding/action_part_calls.h"

// Forwards condition, statement, resume and release requests to the binding's functions, and sets
// or clears the parts object on the running actions.
bool TBindingActionParts::RunCondition(int32_t partId, bool& holds) { return RunActionPartCondition(partId, holds); }
void* TBindingActionParts::StartStatement(int32_t partId) { return StartActionPartStatement(partId); }
bool TBindingActionParts::Resume(void* coroutine) { return ResumeActionPartCoroutine(coroutine); }
void TBindingActionParts::Release(void* coroutine) { ReleaseActionPartCoroutine(coroutine); }

void InstallCompiledActionParts(TRunningActions& actions, TBindingActionParts& parts) {
  // The actions receive the address of the caller's object, so parts must stay alive until the
  // uninstall.
  actions.SetCompiledParts(&parts);
}

void UninstallCompiledActionParts(TRunningActions& actions) {
  for (TGAction* action : actions.GetActiveActions()) action->coroutine.Reset();
  actions.SetCompiledParts(nullptr);
}
