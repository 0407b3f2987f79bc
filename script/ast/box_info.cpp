// The box records by value type, in a table of 128 chained buckets.
#include "script/ast/box_info.h"

#include "script/ast/class_def.h"
#include "script/ast/type_checks.h"

#include <array>
#include <memory>
#include <vector>

namespace {

struct BoxEntry {
  bpType type;
  std::unique_ptr<BoxInfo> info;
};

// Built on the first call, so a type can be looked up even while other globals are still being set
// up.
std::array<std::vector<BoxEntry>, 128>& BoxInfoTable() {
  static std::array<std::vector<BoxEntry>, 128> table;
  return table;
}

/// Consistent with TypesEqual: the kind, the name where it compares names, the argument count.
size_t BucketOf(const bpType& type) {
  // Only the number of arguments is hashed, not the arguments, so int[] and string[] share a
  // bucket and TypesEqual tells them apart. A plain int gives 5 * 31 + 0 = 155, and 155 % 128 is
  // bucket 27.
  size_t hash = type.kind * 31u + type.templateArgs.size();
  if (type.kind == kClassKind || type.kind == kStructKind || type.kind == kNativePtrKind) hash = hash * 131u + type.nameId;
  return hash % 128u;
}

// Looks the release up at each call, so a closure record made before the run time installs one
// still works. With none installed the call does nothing.
void ReleaseCounted(void* reference) {
  if (CountedRelease release = ScriptCountedRelease()) release(reference);
}

std::unique_ptr<BoxInfo> MakeBoxInfo(const bpType& type) {
  auto info = std::make_unique<BoxInfo>();
  switch (type.kind) {
    case kStringKind: {
      const StringRoutines& strings = ScriptStringRoutines();
      info->release = strings.cleanUp;
      info->copy = strings.assign;
      info->clone = strings.copyConstruct;
      info->size = 24;
      break;
    }
    case kStructKind:
    case kRangeKind:
      // Without a definition the routines stay null and only the size is filled in below.
      if (const ClassDef* definition = type.definition) {
        info->release = reinterpret_cast<void (*)(void*)>(definition->cleanUpFn);
        info->copy = reinterpret_cast<void (*)(void*, const void*)>(definition->assignFn);
        info->clone = reinterpret_cast<void (*)(void*, const void*)>(definition->cloneFn);
        info->size = definition->structSize;
        if (type.kind == kStructKind && !definition->isNative && !definition->cleanUpFn) info->scriptStruct = definition;
      }
      // A range still gets 16 bytes when its definition is absent or has no size; a struct stays
      // at 0.
      if (info->size <= 0) info->size = type.kind == kRangeKind ? 16 : 0;
      break;
    case kClosureKind:
      info->release = ReleaseCounted;
      info->byPointer = 1;
      info->size = 8;
      break;
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kFloatKind:
    case kEnumKind: info->size = 4; break;
    default: info->size = 8; break;
  }
  return info;
}

}  // namespace

// Returns a reference so that the provider installs the routines by assigning through it. Until
// then each entry is null.
StringRoutines& ScriptStringRoutines() {
  static StringRoutines routines;
  return routines;
}

CountedRelease& ScriptCountedRelease() {
  static CountedRelease release = nullptr;
  return release;
}

// The first test relies on the numbering of TypeKind: 4 to 11 must stay the unbroken run from bool
// to string.
bool IsBoxableKind(uint8_t kind) {
  return (kind >= kBoolKind && kind <= kStringKind) || kind == kStructKind || kind == kFuncPtrKind ||
         kind == kMemFuncPtrKind || kind == kClosureKind || kind == kRangeKind || kind == kByteKind;
}

// The returned pointer stays valid as the bucket grows, because the entry owns its record through
// a unique_ptr. For the same reason a string record is refreshed in place: holders of the pointer
// see the new routines.
BoxInfo* GetBoxInfo(const bpType& type) {
  std::vector<BoxEntry>& bucket = BoxInfoTable()[BucketOf(type)];
  for (BoxEntry& entry : bucket) {
    // TypesEqual ignores the reference flag, so int and ref int share one record.
    if (!TypesEqual(entry.type, type)) continue;
    // Script structs of one name from two programs are two types.
    if (entry.info->scriptStruct && entry.info->scriptStruct != type.definition) continue;
    // A record made before the string built-ins were installed takes them now.
    if (type.kind == kStringKind && !entry.info->release) *entry.info = *MakeBoxInfo(type);
    return entry.info.get();
  }
  bucket.push_back(BoxEntry{type, MakeBoxInfo(type)});
  return bucket.back().info.get();
}
