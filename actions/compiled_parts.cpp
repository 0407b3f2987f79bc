// The running coroutine's release.
#include "actions/compiled_parts.h"

#include "actions/running_actions.h"

void TRunningCoroutine::Reset(void* coroutine) {
  if (coroutine_ && coroutine_ != coroutine)
    if (TCompiledActionParts* parts = RunningActionServices().compiledParts) parts->Release(coroutine_);
  coroutine_ = coroutine;
}
