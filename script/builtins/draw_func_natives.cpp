// Graphics.AddDrawFunc and RemoveDrawFunc: script closures in the engine's draw layers. One
// counted callable stands for each closure object while a layer holds it, so that removing
// the closure finds what adding it stored.
#include "script/builtins/engine_natives.h"
#include "script/builtins/script_closures.h"

#include "lua/natives/native_entries.h"
#include "lua/script_callables.h"
#include "script/runtime/script_objects.h"

#include <unordered_map>

namespace {

class TClosureDrawFunction final : public TScriptCallback {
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

  void Incref() override { ++count_; }
  void Deref() override {
    if (--count_ > 0) return;
    Live().erase(closure_);
    StructDeref(closure_);
    delete this;
  }
  void Invoke() override { CallClosure(closure_); }

private:
  explicit TClosureDrawFunction(void* closure) : closure_(closure) { StructIncref(closure_); }
  ~TClosureDrawFunction() = default;
  static std::unordered_map<void*, TClosureDrawFunction*>& Live() {
    static std::unordered_map<void*, TClosureDrawFunction*> live;
    return live;
  }

  void* closure_;
  int32_t count_ = 0;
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
