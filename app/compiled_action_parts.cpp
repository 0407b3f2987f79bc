// The interpreter's compiled parts, handed to the binding's guarded calls.
#include "app/compiled_action_parts.h"

#include "actions/compiled_parts.h"
#include "actions/running_actions.h"
#include "script/binding/action_part_calls.h"

namespace {

class TBindingActionParts final : public TCompiledActionParts {
public:
  bool RunCondition(int32_t partId, bool& holds) override { return RunActionPartCondition(partId, holds); }
  void* StartStatement(int32_t partId) override { return StartActionPartStatement(partId); }
  bool Resume(void* coroutine) override { return ResumeActionPartCoroutine(coroutine); }
  void Release(void* coroutine) override { ReleaseActionPartCoroutine(coroutine); }
};

TBindingActionParts gBindingActionParts;

}  // namespace

void InstallCompiledActionParts() { RunningActionServices().compiledParts = &gBindingActionParts; }

void UninstallCompiledActionParts() {
  for (TGAction* action : GetActiveActions()) action->coroutine.Reset();
  RunningActionServices().compiledParts = nullptr;
}
