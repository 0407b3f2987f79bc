// A script object queued on the main loop's delayed callbacks holds one strong reference for
// as long as the list keeps it.
#include "app/services/script_delay_services.h"

#include "app/main_loop.h"
#include "lua/script_callables.h"
#include "script/runtime/counted_script_object.h"

namespace {

class TDelayedScriptObject final : public TCountedScriptObject<TScriptCallback> {
public:
  explicit TDelayedScriptObject(void* object) : TCountedScriptObject(object) {}
  void Invoke() override { RunDelayedScriptObject(object_); }
};

}  // namespace

bool TScriptDelayServices::AddDelayedCall(void* object, double delayMs) {
  // Held here while it is offered, so that a full list's refusal releases it.
  auto* call = new TDelayedScriptObject(object);
  call->Incref();
  const bool queued = loop_.AddDelayedScriptCallback(*call, delayMs);
  call->Deref();
  return queued;
}
