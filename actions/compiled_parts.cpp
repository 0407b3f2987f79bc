// The running coroutine's release.
#include "actions/compiled_parts.h"

#include <utility>

void TRunningCoroutine::Hold(TCompiledActionParts& parts, void* coroutine) {
  // Holding the held one again must not release it.
  if (coroutine_ == coroutine) return;
  Reset();
  parts_ = &parts;
  coroutine_ = coroutine;
}

void TRunningCoroutine::Reset() {
  // Emptied before Release, so a nested Reset finds nothing left to release.
  void* held = std::exchange(coroutine_, nullptr);
  TCompiledActionParts* parts = std::exchange(parts_, nullptr);
  if (held && parts) parts->Release(held);
}
