// A closure object's code is slot 2 of its table and takes the closure after the hidden result
// pointer, as generated calls pass it.
#include "script/builtins/script_closures.h"

#include "script/builtins/inline_text.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

namespace {

void* CodeOf(void* closure) {
  if (!closure) nullcheck_fail();
  return static_cast<ScriptObject*>(closure)->vtable[2];
}

}  // namespace

void CallClosure(void* closure) { reinterpret_cast<void (*)(void*)>(CodeOf(closure))(closure); }

void CallClosure(void* closure, void* argument) {
  reinterpret_cast<void (*)(void*, void*)>(CodeOf(closure))(closure, argument);
}

std::string CallClosureForString(void* closure, void* argument) {
  auto* code = reinterpret_cast<void (*)(TScriptString*, void*, void*)>(CodeOf(closure));
  TScriptString result;
  result.Init();
  code(&result, closure, argument);
  std::string bytes(result.Data(), result.Size());
  result.Free();
  return bytes;
}
