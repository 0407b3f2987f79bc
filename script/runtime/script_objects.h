// Script objects at run time: the header every counted object starts with, the count
// routines generated code binds by name, and the memory they live in.
#pragma once

#include <cstdint>

/// The first 16 bytes of every counted object (class instance, array, closure, box).
struct ScriptObject {
  void** vtable;  ///< entry 0 is the destructor; the word before it the ClassHeader
  uint64_t count;  ///< strong references in bits 0-15, weak ones above in units of 0x10000
};

inline constexpr uint64_t kStrongMask = 0xFFFF;
inline constexpr uint64_t kWeakUnit = 0x10000;

/// Memory of script objects: generated code's "operator new" and the release's free.
void* ScriptAllocate(uint64_t size);
void ScriptFree(void* memory);

/// The object's start from a reference that may point at an interface sub-object.
ScriptObject* ObjectStart(void* reference);

// Every routine accepts none and then does nothing.
/// A 65,536th strong reference fails the running script call.
void StructIncref(void* reference);
void StructDeref(void* reference);
void StructWeakIncref(void* reference);
void StructWeakDeref(void* reference);
void ObjectAssign(void** slot, void* reference);
void ObjectAssignWeak(void** slot, void* reference);
/// Engine handles are not counted.
void PObjectAssign(void** slot, void* reference);

/// The routine generated code imports under the name ("StructDeref", "StructWeakDeref",
/// "ObjectAssign", "ObjectAssignWeak", "ArrayRange"); none for another name.
void* RuntimeRoutineByName(const char* name);
