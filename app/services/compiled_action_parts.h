// The compiled action parts of the game's actions, run by the script language's binding.
#pragma once

#include "actions/compiled_parts.h"

class TRunningActions;

class TBindingActionParts final : public TCompiledActionParts {
public:
  bool RunCondition(int32_t partId, bool& holds) override;
  void* StartStatement(int32_t partId) override;
  bool Resume(void* coroutine) override;
  void Release(void* coroutine) override;
};

/// The interpreter runs codes 171 and 172 through parts from now on; until then, and after the
/// uninstall, they do nothing. The uninstall first drops the coroutines the running actions
/// wait on.
void InstallCompiledActionParts(TRunningActions& actions, TBindingActionParts& parts);
void UninstallCompiledActionParts(TRunningActions& actions);
