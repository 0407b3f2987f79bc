// The event handler values: += retains and appends a closure, -= removes every closure of the
// same class bound to the same target, Call calls them in order.
#include "script/binding/handler_lists.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/binding/handle_natives.h"
#include "script/binding/registration_parts.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

/// A closure made from an object's method carries its target in the first word after the header;
/// one without fields (a static function's) has none.
void* BoundTarget(void* closure) {
  const ClassHeader* header = HeaderOfTable(ObjectStart(closure)->vtable);
  const bool hasField = header && header->mark == kScriptHeaderMark && header->definition &&
                        header->definition->instanceSize > static_cast<int32_t>(sizeof(ScriptObject));
  return hasField ? static_cast<void**>(closure)[2] : nullptr;
}

TScriptHandlerList& ListOf(TScriptHandlerList* const* value) {
  if (!value || !*value) ScriptFail("the event handler has no list");
  return **value;
}

void AddAssign(TScriptHandlerList* const* value, void* closure) {
  TScriptHandlerList& list = ListOf(value);
  if (!closure) ScriptFail("a null closure cannot listen to an event");
  StructIncref(closure);
  list.entries.push_back(closure);
}

void SubAssign(TScriptHandlerList* const* value, void* closure) {
  TScriptHandlerList& list = ListOf(value);
  if (!closure) return;
  void** const table = ObjectStart(closure)->vtable;
  void* const target = BoundTarget(closure);
  std::vector<void*> removed;
  std::erase_if(list.entries, [&](void* entry) {
    const bool same = ObjectStart(entry)->vtable == table && BoundTarget(entry) == target;
    if (same) removed.push_back(entry);
    return same;
  });
  // Released after the list is whole again: a closure's destructor may run script code.
  for (void* entry : removed) StructDeref(entry);
}

template <typename... TArguments>
void Call(TScriptHandlerList* const* value, TArguments... arguments) {
  const TRetainedEntries retained(ListOf(value));
  for (void* closure : retained.Entries())
    reinterpret_cast<void (*)(void*, TArguments...)>(ListedMethod(closure))(closure, arguments...);
}

/// A handler value is its list's address: assigning or copying one shares the list. (The
/// assignment a struct gets by default copies its declared fields, of which it has none.)
void CopyListAddress(TScriptHandlerList** target, TScriptHandlerList* const* source) { *target = *source; }

/// The handler class of the name; arity 0, 1 or 2 int arguments of its Call and its closures.
void RegisterHandlerClass(const std::string& name, int arity) {
  ClassDef& handler = NewLibraryClass(name);
  handler.isStruct = 1;
  handler.structSize = 8;
  const bpType self = bpType::Named(kStructKind, static_cast<uint16_t>(handler.nameId));
  bpType closure(kClosureKind, VoidType);
  closure.templateArgs.insert(closure.templateArgs.begin(), static_cast<size_t>(arity), IntType);
  if (arity == 0) AddReceiverMethod(handler, "Call", Routine(&Call<>), VoidType, {self});
  if (arity == 1) AddReceiverMethod(handler, "Call", Routine(&Call<int32_t>), VoidType, {self, IntType});
  if (arity == 2) AddReceiverMethod(handler, "Call", Routine(&Call<int32_t, int32_t>), VoidType, {self, IntType, IntType});
  AddReceiverMethod(handler, "AddAssign", Routine(&AddAssign), VoidType, {self, closure});
  AddReceiverMethod(handler, "SubAssign", Routine(&SubAssign), VoidType, {self, closure});
  AddListValueCopies(handler);
}

}  // namespace

TRetainedEntries::TRetainedEntries(const TScriptHandlerList& list) : entries_(list.entries) {
  for (void* entry : entries_) StructIncref(entry);
}

TRetainedEntries::~TRetainedEntries() {
  for (void* entry : entries_) StructDeref(entry);
}

void AddListValueCopies(ClassDef& value) {
  const bpType self = bpType::Named(kStructKind, static_cast<uint16_t>(value.nameId));
  AddReceiverMethod(value, "Assign", Routine(&CopyListAddress), VoidType, {self.MakeRef(), self});
  AddReceiverMethod(value, "Clone", Routine(&CopyListAddress), VoidType, {self.MakeRef(), self});
}

void RegisterHandlerClasses() {
  RegisterHandlerClass("EventHandler", 0);
  RegisterHandlerClass("IIEventHandler", 2);
  RegisterHandlerClass("IEventHandler", 1);
}
