// Graphics.AddDrawFunc and RemoveDrawFunc: script closures in the engine's draw layers. One
// counted callable stands for each closure object while a layer holds it, so that removing
// the closure finds what adding it stored.
#include "script/builtins/engine_natives.h"
#include "script/builtins/script_closures.h"

#include "actions/natives/native_entries.h"
#include "lua/script_callables.h"
#include "script/runtime/counted_script_object.h"

#include <unordered_map>

namespace {

class TClosureDrawFunction final : public TCountedScriptObject<TScriptCallback> {
public:
  /// The callable of the closure, made when there is none, with one reference more: the caller's.
  static TClosureDrawFunction* Take(void* closure) {
    TClosureDrawFunction*& callable = Live()[closure];
    if (!callable) callable = new TClosureDrawFunction(closure);
    callable->Incref();
    return callable;
  }
  /// Null when no layer holds the closure.
  static TClosureDrawFunction* Find(void* closure) {
    const auto found = Live().find(closure);
    return found == Live().end() ? nullptr : found->second;
  }

  void Invoke() override { CallClosure(object_); }

private:
  explicit TClosureDrawFunction(void* closure) : TCountedScriptObject(closure) {}
  ~TClosureDrawFunction() override { Live().erase(object_); }
  static std::unordered_map<void*, TClosureDrawFunction*>& Live() {
    static std::unordered_map<void*, TClosureDrawFunction*> live;
    return live;
  }
};

}  // namespace

void GraphicsAddDrawFunc(void* closure, int32_t position) {
  if (!closure) {
    ScriptAddDrawFunc(nullptr, position);
    return;
  }
  TClosureDrawFunction* callable = TClosureDrawFunction::Take(closure);
  ScriptAddDrawFunc(callable, position);
  callable->Deref();
}

void GraphicsRemoveDrawFunc(void* closure) {
  TClosureDrawFunction* callable = closure ? TClosureDrawFunction::Find(closure) : nullptr;
  if (!callable) return;
  callable->Incref();
  ScriptRemoveDrawFunc(callable);
  callable->Deref();
}

void GraphicsRemoveCurrentDrawFunc() { ScriptRemoveCurrentDrawFunc(); }
