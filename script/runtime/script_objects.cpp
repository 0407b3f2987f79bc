// Strong and weak counts of script objects, on the one thread that runs scripts.
#include "script/runtime/script_objects.h"

#include "script/ast/class_records.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"
#include "script/runtime/script_heap.h"

#include <cstring>
#include <new>

void* ScriptAllocate(uint64_t size) {
  void* block = size > SIZE_MAX ? nullptr : ScriptHeapAllocate(static_cast<size_t>(size));
  if (!block) throw std::bad_alloc();
  return block;
}

void ScriptFree(void* memory) { ScriptHeapFree(memory); }

ScriptObject* ObjectStart(void* reference) {
  auto* object = static_cast<ScriptObject*>(reference);
  const ClassHeader* header = object->vtable ? HeaderOfTable(object->vtable) : nullptr;
  // Only a script header records an offset; native type data sits there for engine objects.
  if (!header || header->mark != kScriptHeaderMark) return object;
  return reinterpret_cast<ScriptObject*>(static_cast<uint8_t*>(reference) - header->offset);
}

void StructIncref(void* reference) {
  if (!reference) return;
  ScriptObject* object = ObjectStart(reference);
  if ((object->count & kStrongMask) == kStrongMask) ScriptFail("more than 65535 references to one object");
  object->count += 1;
}

void StructDeref(void* reference) {
  if (!reference) return;
  ScriptObject* object = ObjectStart(reference);
  const uint64_t before = object->count;
  if ((before & kStrongMask) == 0) return;  // already destroyed: only weak holders remain
  if (((before - 1) & kStrongMask) != 0) {
    object->count = before - 1;
    return;
  }
  // The destructor runs with the last reference still counted, so that references it takes
  // and drops cannot bring the object to zero a second time.
  auto destroy = reinterpret_cast<void (*)(void*)>(object->vtable[0]);
  if (destroy) destroy(object);
  object->count -= 1;
  if (object->count == 0) ScriptFree(object);
}

void StructWeakIncref(void* reference) {
  if (reference) ObjectStart(reference)->count += kWeakUnit;
}

void StructWeakDeref(void* reference) {
  if (!reference) return;
  ScriptObject* object = ObjectStart(reference);
  if (object->count < kWeakUnit) return;
  object->count -= kWeakUnit;
  if (object->count == 0) ScriptFree(object);
}

// Fields are packed, so a slot need not be aligned: it is read and written bytewise.
namespace {

void* LoadSlot(void** slot) {
  void* value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

void StoreSlot(void** slot, void* value) { std::memcpy(slot, &value, sizeof value); }

}  // namespace

void ObjectAssign(void** slot, void* reference) {
  void* old = LoadSlot(slot);
  StructIncref(reference);
  StoreSlot(slot, reference);
  StructDeref(old);
}

void ObjectAssignWeak(void** slot, void* reference) {
  void* old = LoadSlot(slot);
  StructWeakIncref(reference);
  StoreSlot(slot, reference);
  StructWeakDeref(old);
}

void PObjectAssign(void** slot, void* reference) { StoreSlot(slot, reference); }

void* RuntimeRoutineByName(const char* name) {
  struct Routine {
    const char* name;
    void* address;
  };
  static const Routine routines[] = {
      {"StructDeref", reinterpret_cast<void*>(&StructDeref)},
      {"StructWeakDeref", reinterpret_cast<void*>(&StructWeakDeref)},
      {"ObjectAssign", reinterpret_cast<void*>(&ObjectAssign)},
      {"ObjectAssignWeak", reinterpret_cast<void*>(&ObjectAssignWeak)},
      {"ArrayRange", reinterpret_cast<void*>(&ArrayRange)},
  };
  for (const Routine& routine : routines)
    if (name && std::strcmp(routine.name, name) == 0) return routine.address;
  return nullptr;
}
