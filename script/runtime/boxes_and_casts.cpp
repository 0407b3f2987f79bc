// Boxes of value types, and casts along the run-time class records.
#include "script/runtime/boxes_and_casts.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"
#include "script/runtime/struct_parts.h"

#include <cstring>
#include <vector>

namespace {

/// A box of a script struct holding more than bytes: copied and released by its parts.
bool ByParts(const BoxInfo* info) { return info && info->scriptStruct && !info->scriptStruct->plainBytes; }

std::vector<StructPart> PartsOf(const BoxInfo* info) {
  std::vector<StructPart> parts;
  FindStructParts(*info->scriptStruct, parts);
  return parts;
}

void ReleasePayload(BoxObject& box) {
  const BoxInfo* info = box.info;
  if (ByParts(info)) return DestroyStructParts(box.Payload(), PartsOf(info));
  if (!info || !info->release) return;
  if (info->byPointer) info->release(*reinterpret_cast<void**>(box.Payload()));
  else info->release(box.Payload());
}

void DestroyBox(void* object) { ReleasePayload(*static_cast<BoxObject*>(object)); }

void DeleteBox(void* object) {
  DestroyBox(object);
  ScriptFree(object);
}

struct BoxClassRecords {
  ClassHeader header;
  void* table[3];
};

BoxClassRecords& Records() {
  static BoxClassRecords records{{}, {nullptr, reinterpret_cast<void*>(&DestroyBox), reinterpret_cast<void*>(&DeleteBox)}};
  static const bool linked = (records.table[0] = &records.header, true);
  static_cast<void>(linked);
  return records;
}

// Closures in boxes are released through the counts of this run time.
const bool kCountedReleaseInstalled = (ScriptCountedRelease() = &StructDeref, true);

BoxObject* AsBox(void* reference) {
  if (!reference) return nullptr;
  auto* box = static_cast<BoxObject*>(reference);
  return box->vtable == BoxClassTable() ? box : nullptr;
}

}  // namespace

void** BoxClassTable() { return Records().table + 1; }

namespace {

// A script struct's record may be made before its layout is known: its size is read then.
uint64_t PayloadSize(const BoxInfo* info) {
  if (!info) return 0;
  if (info->size > 0) return static_cast<uint64_t>(info->size);
  const int32_t laidOut = info->scriptStruct ? info->scriptStruct->structSize : 0;
  return laidOut > 0 ? static_cast<uint64_t>(laidOut) : 0;
}

}  // namespace

BoxObject* BoxValue(const BoxInfo* info, const void* value) {
  static_cast<void>(kCountedReleaseInstalled);
  const uint64_t size = PayloadSize(info);
  auto* box = static_cast<BoxObject*>(ScriptAllocate(sizeof(BoxObject) + size));
  box->vtable = BoxClassTable();
  box->count = 1;
  box->info = info;
  if (info && info->clone) {
    info->clone(box->Payload(), value);
  } else if (ByParts(info)) {
    // Assigned over zero bytes: every part is taken, nothing released.
    std::memset(box->Payload(), 0, size);
    AssignStructParts(box->Payload(), static_cast<const uint8_t*>(value), size, PartsOf(info));
  } else {
    std::memcpy(box->Payload(), value, size);
  }
  if (info && info->byPointer) StructIncref(*reinterpret_cast<void* const*>(value));
  return box;
}

bool IsBoxOf(void* reference, const BoxInfo* info) {
  const BoxObject* box = AsBox(reference);
  return box && box->info == info;
}

namespace {

const uint8_t* CheckedPayload(void* reference, const BoxInfo* info) {
  BoxObject* box = AsBox(reference);
  if (!box || box->info != info || !info) nullcheck_fail();
  return box->Payload();
}

template <class T>
T PayloadAs(void* reference, const BoxInfo* info) {
  const uint8_t* payload = CheckedPayload(reference, info);
  // A box of another size would have another record: the check above keeps the read inside.
  T value;
  std::memcpy(&value, payload, sizeof value);
  return value;
}

}  // namespace

void* UnboxValue(void* destination, void* reference, const BoxInfo* info) {
  const uint8_t* payload = CheckedPayload(reference, info);
  if (!destination) return const_cast<uint8_t*>(payload);
  if (info->copy) {
    info->copy(destination, payload);
    return destination;
  }
  if (ByParts(info)) {
    AssignStructParts(static_cast<uint8_t*>(destination), payload, PayloadSize(info), PartsOf(info));
    return destination;
  }
  std::memcpy(destination, payload, static_cast<size_t>(PayloadSize(info)));
  // The destination holds the closure as well as the box.
  if (info->byPointer) StructIncref(*static_cast<void**>(destination));
  return destination;
}

int32_t UnboxInt(void* reference, const BoxInfo* info) { return PayloadAs<int32_t>(reference, info); }
int64_t UnboxLong(void* reference, const BoxInfo* info) { return PayloadAs<int64_t>(reference, info); }
float UnboxFloat(void* reference, const BoxInfo* info) { return PayloadAs<float>(reference, info); }
double UnboxDouble(void* reference, const BoxInfo* info) { return PayloadAs<double>(reference, info); }

namespace {

/// Where the hierarchy holds the class: found, and ambiguous when at two offsets; and whether
/// it holds the source class at the source's offset.
struct Placement {
  bool found = false;
  bool ambiguous = false;
  bool holdsSource = false;
  int64_t offset = 0;
};

Placement Place(const ClassHierarchy& hierarchy, const ClassInfo* info, const ClassInfo* source, int64_t sourceOffset) {
  Placement placement;
  HierarchyEntry** entries = hierarchy.entries ? *hierarchy.entries : nullptr;
  for (uint64_t i = 0; entries && i < hierarchy.count; ++i) {
    const HierarchyEntry* entry = entries[i];
    if (!entry) continue;
    // Records are matched by identity: two classes may carry one name.
    if (entry->info == source && entry->offset == sourceOffset) placement.holdsSource = true;
    if (entry->info != info || (entry->flags & 1) != 0) continue;  // hidden entries don't count
    if (placement.found && placement.offset != entry->offset) placement.ambiguous = true;
    placement.found = true;
    placement.offset = entry->offset;
  }
  return placement;
}

const ClassHierarchy* OwnHierarchy(const ClassInfo* info) {
  const ClassHeader* header = info && info->mainTable ? HeaderOfTable(info->mainTable) : nullptr;
  return header && header->mark == kScriptHeaderMark ? header->hierarchy : nullptr;
}

}  // namespace

void* DynamicCastObject(void* reference, const ClassInfo* source, const ClassInfo* target) {
  if (!reference || !target) return nullptr;
  auto* object = static_cast<ScriptObject*>(reference);
  const ClassHeader* header = object->vtable ? HeaderOfTable(object->vtable) : nullptr;
  if (!header || header->mark != kScriptHeaderMark || !header->hierarchy) return nullptr;
  if (source == target) return reference;
  uint8_t* whole = static_cast<uint8_t*>(reference) - header->offset;
  // The object's own class, which its records list once at its start; the type check has
  // already made sure that the source is part of it.
  if (header->info == target) return whole;
  const Placement placement = Place(*header->hierarchy, target, source, header->offset);
  if (source && !placement.holdsSource) return nullptr;
  if (placement.found && !placement.ambiguous) return whole + placement.offset;
  // A target the object holds twice may still be a base of the source class itself, found in
  // the source's own records as C++ finds an upcast at compile time; bases share the derived
  // layout's start, so the offsets hold.
  const ClassHierarchy* own = placement.ambiguous && header->offset == 0 ? OwnHierarchy(source) : nullptr;
  if (!own) return nullptr;
  const Placement upcast = Place(*own, target, nullptr, 0);
  return upcast.found && !upcast.ambiguous ? whole + upcast.offset : nullptr;
}
