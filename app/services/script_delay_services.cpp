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

void TScriptDelayServices::AddDelayedCall(void* object, double delayMs) {
  loop_.AddDelayedScriptCallback(*new TDelayedScriptObject(object), delayMs);
}
