// A script object queued on the main loop's delayed callbacks holds one strong reference for
// as long as the list keeps it.
#include "app/script_delay_services.h"

#include "app/game_control.h"
#include "lua/script_callables.h"
#include "script/runtime/script_objects.h"

namespace {

class TDelayedScriptObject final : public TScriptCallback {
public:
  explicit TDelayedScriptObject(void* object) : object_(object) { StructIncref(object_); }

  void Incref() override { ++count_; }
  void Deref() override {
    if (--count_ > 0) return;
    StructDeref(object_);
    delete this;
  }
  void Invoke() override { RunDelayedScriptObject(object_); }

private:
  ~TDelayedScriptObject() = default;

  void* object_;
  int count_ = 0;
};

}  // namespace

void TScriptDelayServices::AddDelayedCall(void* object, double delayMs) {
  control_.GetMainLoop().AddDelayedScriptCallback(*new TDelayedScriptObject(object), delayMs);
}
