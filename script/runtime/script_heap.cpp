// The script heap's count and limit, over the C allocator.
#include "script/runtime/script_heap.h"

#include "base/process_registries.h"
#include "base/script_guard.h"
#include "base/tstring.h"
#include "script/frontend/script_failures.h"

#include <malloc.h>

#include <cstdlib>

namespace {

size_t gLimit = kDefaultScriptHeapLimit;
size_t gBytes = 0;

// The limit a test set goes back to its default; the bytes follow the blocks still held.
const TProcessRegistry kScriptHeapRegistry(L"script heap limit", [] { gLimit = kDefaultScriptHeapLimit; });

}  // namespace

void SetScriptHeapLimit(size_t bytes) { gLimit = bytes; }
size_t GetScriptHeapLimit() { return gLimit; }
size_t ScriptHeapBytes() { return gBytes; }

void* ScriptHeapAllocate(size_t bytes) {
  if (gLimit > 0 && GetGuardDepth() >= 0 && (bytes > gLimit || gBytes > gLimit - bytes)) {
    const std::string message = ToUTF8(TString::Format(L"out of memory: the game's scripts may hold at most %d MB",
                                                        static_cast<int>(gLimit >> 20)));
    ScriptFail(message.c_str());
  }
  void* block = std::malloc(bytes ? bytes : 1);
  if (block) gBytes += malloc_usable_size(block);
  return block;
}

void ScriptHeapFree(void* block) {
  if (!block) return;
  gBytes -= malloc_usable_size(block);
  std::free(block);
}
