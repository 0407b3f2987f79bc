// Slot sizes, widths and release routines by type kind.
#include "script/ast/stackcode/type_facts.h"

#include "script/ast/class_def.h"
#include "script/ast/stackcode/stack_routines.h"

int32_t SlotSize(const bpType& type) {
  if (type.isRef) return 8;
  switch (type.kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kFloatKind:
    case kEnumKind:
    case kByteKind: return 4;
    case kStringKind: return 24;
    case kStructKind: return type.definition ? type.definition->structSize : 0;
    case kRangeKind: return 16;
    case kVoidKind:
    case kInferKind:
    case kInfer2Kind:
    case kNoTextKind: return 0;
    default: return type.kind >= kUnknownKind ? 0 : 8;
  }
}

bool IsFourByte(const bpType& type) {
  if (type.isRef) return false;
  switch (type.kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kFloatKind:
    case kEnumKind:
    case kByteKind: return true;
    default: return false;
  }
}

uint64_t ReleaseRoutine(const bpType& type, bool keepRef, bool weak) {
  if (type.isRef && !keepRef) return 0;
  switch (type.kind) {
    case kStringKind: return StackRoutineWord(EStackRoutine::StringCleanUp);
    case kStructKind:
      return type.definition && type.definition->cleanUpFn ? reinterpret_cast<uint64_t>(type.definition->cleanUpFn) : 0;
    case kClassKind:
    case kArrayKind:
      return StackRoutineWord(weak ? EStackRoutine::StructWeakDeref : EStackRoutine::StructDeref);
    case kClosureKind: return StackRoutineWord(EStackRoutine::ScopeFuncDeref);
    default: return 0;
  }
}

bool ReleasedByAddress(const bpType& type) { return type.kind == kStringKind || type.kind == kStructKind; }
