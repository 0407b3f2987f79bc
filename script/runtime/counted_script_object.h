// An engine callable that holds one strong reference to a script object for as long as the
// engine counts references to the callable.
#pragma once

#include "script/runtime/script_objects.h"

#include <cstdint>

/// TInterface is the engine's callable (Incref, Deref, Invoke); the derived class invokes.
template <class TInterface>
class TCountedScriptObject : public TInterface {
public:
  void Incref() override { ++count_; }
  void Deref() override {
    if (--count_ > 0) return;
    StructDeref(object_);
    delete this;
  }

protected:
  explicit TCountedScriptObject(void* object) : object_(object) { StructIncref(object_); }
  virtual ~TCountedScriptObject() = default;

  void* const object_;

private:
  int32_t count_ = 0;
};
