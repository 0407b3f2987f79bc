// Delivering values to their destinations: the bool mask, the interface adjustment, stores,
// copies of inline structs; default values and object construction.
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/operator_routines.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"

bool IsCountedType(const bpType* type) { return type && type->IsRefCounted(); }

int32_t InterfaceOffset(const ClassDef* interfaceClass, const ClassDef* definition) {
  if (!interfaceClass || !definition || interfaceClass == definition) return 0;
  for (size_t index = 0; index < definition->interfaces.size(); ++index)
    if (definition->interfaces[index] == interfaceClass)
      return index < definition->interfaceOffsets.size() ? definition->interfaceOffsets[index] : 0;
  return 0;
}

void GenerateFunctionReference(Generator& generator, FunctionDef& function) {
  if (function.nativeEntry) {
    auto entry = reinterpret_cast<uint64_t>(function.nativeEntry);
    if (entry < kOperatorCodeLimit) entry = OperatorRoutineWord(entry);
    else RegisterNativeSignature(entry, &function.functionType);
    generator.EmitPointer(entry, function.name);
  } else if ((function.isVirtual || function.isOverride) && function.vtableSlot >= 0) {
    generator.Emit(sLoadMemOffset8, 0);
    generator.Emit(sLoadMemOffset8, 8 * static_cast<uint64_t>(function.vtableSlot));
  } else {
    generator.EmitFunction(function);
  }
}

void GenerateCondition(Generator& generator, INode* condition) {
  GenerateNode(generator, condition, nullptr, AccumulatorOf(&BoolType));
  DeliverValue(generator, false, &BoolType, AccumulatorOf(&BoolType), kBuiltInPlace, -1);
}

namespace {

void LoadDestination(Generator& generator, const ValueDest& destination) {
  if (destination.kind == InLocal) generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(destination.local));
  else generator.EmitOp(sLoadReturnBuffer);
}

/// A range, or a struct without a Clone, is plain bytes: copied as they are.
void CopyBytes(Generator& generator, int32_t from, const ValueDest& destination, int32_t size) {
  for (int32_t at = 0; at < size;) {
    const int32_t step = size - at >= 8 ? 8 : size - at >= 4 ? 4 : 1;
    if (step == 1) {
      generator.EmitOp(sBeginCall);
      LoadDestination(generator, destination);
      generator.Emit(sAdd, static_cast<uint64_t>(at));
      generator.EmitOp(sPush);
      generator.Emit(sLoadLocal8, static_cast<uint64_t>(from));
      generator.Emit(sLoadMemOffset4, static_cast<uint64_t>(at));
      generator.EmitOp(sPush);
      generator.EmitPointer(StackRoutineWord(EStackRoutine::StoreByte), "StoreByte");
      generator.Emit(sCallValue, 0);
    } else {
      LoadDestination(generator, destination);
      if (at) generator.Emit(sAdd, static_cast<uint64_t>(at));
      generator.Emit(sSave, 0);
      generator.Emit(sLoadLocal8, static_cast<uint64_t>(from));
      generator.Emit(step == 8 ? sLoadMemOffset8 : sLoadMemOffset4, static_cast<uint64_t>(at));
      generator.Emit(step == 8 ? sSaveToP8 : sSaveToP4, 0);
    }
    at += step;
  }
}

void CopyInline(Generator& generator, const bpType& source, const ValueDest& destination) {
  INode* clone = FindMember(source.definition, "Clone");
  if (clone && clone->kind == kOverloadNode) clone = static_cast<OverloadNode*>(clone)->overloads.empty()
                                                         ? nullptr
                                                         : static_cast<OverloadNode*>(clone)->overloads.front().get();
  if (clone && clone->kind != kFunctionDefNode) clone = nullptr;
  // The source's address, in acc, is kept: the destination's address is pushed before it.
  const int32_t from = destination.isInline ? generator.AllocLocal(8, true) : -1;
  if (from >= 0) generator.Emit(sSaveLocal8, static_cast<uint64_t>(from));
  if (from >= 0 && source.kind == kRangeKind) return CopyBytes(generator, from, destination, 16);
  if (from >= 0 && source.kind == kStructKind && !clone && source.definition)
    return CopyBytes(generator, from, destination, source.definition->structSize);
  generator.EmitOp(sBeginCall);
  if (destination.isInline) {
    LoadDestination(generator, destination);
    generator.EmitOp(sPush);
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(from));
  }
  generator.EmitOp(sPush);
  if (clone)
    GenerateFunctionReference(generator, static_cast<FunctionDef&>(*clone));
  else  // strings: the built-in copy construction
    generator.EmitPointer(StackRoutineWord(EStackRoutine::StringCopy), "StringCopy");
  generator.Emit(sCallValue, 0);
}

}  // namespace

void DeliverValue(Generator& generator, bool isInline, const bpType* source, const ValueDest& destination,
                  int32_t flags, int32_t temporary) {
  const bpType* target = destination.type;
  if (source && source->kind == kBoolKind) generator.Emit(sAnd, 1);
  if (source && target && source->kind == kClassKind && target->kind == kClassKind && source->nameId != target->nameId) {
    const int32_t offset = InterfaceOffset(target->definition, source->definition);
    if (offset > 0) {
      const int32_t skip = generator.NewLabel();
      generator.Emit(sJmpIfFalse, static_cast<uint64_t>(skip));
      generator.Emit(sAdd, static_cast<uint64_t>(offset));
      generator.PlaceLabel(skip);
    }
  }
  const bool targetIsRef = target && target->isRef;
  if (targetIsRef || !isInline) {
    if (destination.kind == InLocal) {
      const bool four = target && !target->isRef ? IsFourByte(*target) : (!target && source && IsFourByte(*source));
      generator.Emit(four ? sSaveLocal4 : sSaveLocal8, static_cast<uint64_t>(destination.local));
    }
    if (!((flags & kBuiltInPlace) && isInline)) return;
  }
  if (flags & kBuiltInPlace) {
    if (destination.kind == InLocal) generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(destination.local));
    else if (destination.kind == InAccumulator && temporary >= 0)
      generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(temporary));
    return;
  }
  if (destination.kind == InAccumulator || !source) return;
  CopyInline(generator, *source, destination);
}

namespace {

int32_t PushAddress(Generator& generator, int32_t size, uint64_t release, const ValueDest& destination, int32_t reuse) {
  int32_t temporary = -1;
  if (destination.kind == InLocal) {
    generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(destination.local));
  } else if (destination.kind == InReturnBuffer) {
    generator.EmitOp(sLoadReturnBuffer);
  } else {
    temporary = reuse >= 0 ? reuse : generator.AllocTempWithRelease(size, release, true);
    generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(temporary));
  }
  generator.EmitOp(sPush);
  return temporary;
}

}  // namespace

int32_t PushResultAddress(Generator& generator, const bpType& type, const ValueDest& destination) {
  if (!type.IsInlineStruct() || type.isRef) return -1;
  return PushAddress(generator, SlotSize(type), ReleaseRoutine(type, false, false), destination, -1);
}

int32_t PushDestinationAddress(Generator& generator, bool isInline, int32_t size, uint64_t release,
                               const ValueDest& destination, int32_t reuse) {
  if (!isInline) return -1;
  return PushAddress(generator, size, release, destination, reuse);
}

void StoreThroughLocal(Generator& generator, int32_t address, INode* value, const bpType& type) {
  if (type.kind == kByteKind) {
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(address));
    generator.EmitOp(sPush);
    GenerateNode(generator, value, nullptr, AccumulatorOf(&type));
    generator.EmitOp(sPush);
    generator.EmitPointer(StackRoutineWord(EStackRoutine::StoreByte), "StoreByte");
    generator.Emit(sCallValue, 0);
    return;
  }
  GenerateNode(generator, value, nullptr, AccumulatorOf(&type));
  const int32_t stored = generator.AllocLocal(8, true);
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(stored));
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(address));
  generator.Emit(sSave, 0);
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(stored));
  generator.Emit(IsFourByte(type) ? sSaveToP4 : sSaveToP8, 0);
}

void EmitDefaultInit(Generator& generator, const bpType& type, const ValueDest& destination) {
  const auto local = static_cast<uint64_t>(destination.local);
  switch (type.isRef ? uint8_t{kClassKind} : type.kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kEnumKind:
    case kByteKind:
      generator.Emit(sValue, 0);
      generator.Emit(sSaveLocal4, local);
      return;
    case kFloatKind:
      generator.Emit(sBits, 0);
      generator.Emit(sSaveLocal4, local);
      return;
    case kDoubleKind:
    case kLongKind:
      generator.Emit(sBits, 0);
      generator.Emit(sSaveLocal8, local);
      return;
    case kStringKind:
      generator.EmitOp(sBeginCall);
      generator.Emit(sLoadLocalPtr, local);
      generator.EmitOp(sPush);
      generator.EmitPointer(StackRoutineWord(EStackRoutine::StringInit), "StringInit");
      generator.Emit(sCallValue, 0);
      return;
    case kClassKind:
    case kArrayKind:
    case kFuncPtrKind:
    case kMemFuncPtrKind:
    case kClosureKind:
    case kNativePtrKind:
      generator.Emit(sPointer, 0);
      generator.Emit(sSaveLocal8, local);
      return;
    case kRangeKind:
      for (uint64_t half : {0, 8}) {
        generator.Emit(sLoadLocalPtr, local);
        if (half) generator.Emit(sAdd, half);
        generator.Emit(sSave, 0);
        generator.Emit(sBits, 0);
        generator.Emit(sSaveToP8, 0);
      }
      return;
    case kStructKind: {
      NodeList none;
      if (type.definition) EmitConstruct(generator, type.definition, none, nullptr, destination, type);
      return;
    }
    default: return;
  }
}
