// The slot of the compiled action parts and the running coroutine's release.
#include "actions/compiled_parts.h"

TServiceSlot<TCompiledActionParts> gCompiledActionParts(L"compiled action parts");

void TRunningCoroutine::Reset(void* coroutine) {
  if (coroutine_ && coroutine_ != coroutine)
    if (TCompiledActionParts* parts = gCompiledActionParts.Find()) parts->Release(coroutine_);
  coroutine_ = coroutine;
}
