// libFuzzer target: any text is read, checked and linked without a crash; what links is
// decoded too. Nothing runs: the text may address any memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mir/mir_internal.h"
#include "platform/mir/mir_text.h"

namespace {

void* ResolveSome(const char* name) {
  static int target = 0;
  return name[0] == 'n' ? &target : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MIR_context_t ctx = MIR_init();
  MIR_set_error_func(ctx, [](const char*) {});
  std::string error;
  mir::ReadText(ctx, std::string(reinterpret_cast<const char*>(data), size), error);
  // Blocks are allocated at link; many big ones would only measure the memory limit.
  size_t blocks = 0;
  for (const auto& module : ctx->modules)
    for (const auto& item : module->items) blocks += item->bssSize;
  if (blocks <= (size_t(16) << 20)) MIR_link(ctx, nullptr, ResolveSome);
  for (const auto& module : ctx->modules)
    for (const auto& item : module->items)
      if (item->func) MIR_gen(ctx, item.get());
  MIR_finish(ctx);
  return 0;
}
