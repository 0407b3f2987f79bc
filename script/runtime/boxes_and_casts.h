// Run-time type tests and casts of references, and boxes of value types.
#pragma once

#include "script/ast/box_info.h"

#include <cstdint>

struct ClassInfo;

/// The object header, the record, then the payload (for byPointer the counted pointer).
struct BoxObject {
  void** vtable;
  uint64_t count;
  const BoxInfo* info;
  uint8_t* Payload() { return reinterpret_cast<uint8_t*>(this + 1); }
};
static_assert(sizeof(BoxObject) == 24, "the payload starts at byte 24");

/// The table that marks a value as a box.
void** BoxClassTable();
/// A new box holding a copy of the value (a byPointer value takes its own reference); one
/// strong reference, the caller's. An int box takes 28 bytes.
BoxObject* BoxValue(const BoxInfo* info, const void* value);
bool IsBoxOf(void* reference, const BoxInfo* info);
// Anything but a box of exactly that record, null included, fails the script call.
/// Copies the payload into the destination (info's size, or its copy routine) and returns the
/// destination; without a destination only checks and returns the payload's address, which
/// generated code copies from as it copies any value of the type.
void* UnboxValue(void* destination, void* reference, const BoxInfo* info);
int32_t UnboxInt(void* reference, const BoxInfo* info);
int64_t UnboxLong(void* reference, const BoxInfo* info);
float UnboxFloat(void* reference, const BoxInfo* info);
double UnboxDouble(void* reference, const BoxInfo* info);
/// The reference as the target class's sub-object of the same object, or none: the result
/// agrees with C++'s dynamic_cast over the same hierarchy, a target the object holds twice
/// being ambiguous.
void* DynamicCastObject(void* reference, const ClassInfo* source, const ClassInfo* target);
