// Loads the native code generator, which is linked to LLVM, on the first context that asks.
#include <dlfcn.h>

#include <string>

#include "platform/directories.h"
#include "platform/mir/mir_internal.h"

namespace mir {

bool LoadJit(MIR_context_t ctx) {
  if (ctx->jitModule) return true;
  // Beside the executable, so that a player folder copied elsewhere still finds it.
  const std::string path = GetSystemDirectory(kDirResources) + "/" QUENVALINE_MIR_JIT_NAME;
  // Local binding: Mesa maps a libLLVM of its own, and neither may see the other's symbols.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<TJitEntry>(dlsym(library, kJitEntryName)) : nullptr;
  if (!entry) {
    const char* why = dlerror();
    if (library) dlclose(library);
    // dlerror names the file.
    ReportFault(ctx, nullptr, std::string("cannot load the native code generator quenvaline_mir_jit: ") +
                                  (why ? why : path.c_str()) + "; the code stays interpreted");
    return false;
  }
  static constexpr TJitLayer kLayer{&ReportFault, &RaiseRunError, &InsnInfo, &TypeClass};
  ctx->jitModule = entry(&kLayer);
  return true;
}

}  // namespace mir
