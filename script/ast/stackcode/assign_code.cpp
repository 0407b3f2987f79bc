// Assignments, type tests and casts with boxing, conditional and null-coalescing values, and
// collection literals.
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/string_appends.h"
#include "script/ast/variable_nodes.h"

#include <cctype>

namespace {

void Routine(Generator& generator, EStackRoutine routine) {
  generator.EmitPointer(StackRoutineWord(routine), StackRoutineName(routine));
}

/// A member access or a name standing for one; none for anything else.
IndexNode* AccessOf(INode* target) {
  if (target && target->kind == kVarNode && static_cast<VarNode*>(target)->member)
    target = static_cast<VarNode*>(target)->member.get();
  return target && target->kind == kIndexNode ? static_cast<IndexNode*>(target) : nullptr;
}

bool IsWeakTarget(INode* target) {
  if (IndexNode* access = AccessOf(target))
    return access->isMemberAccess && access->resolved && access->resolved->kind == kVariableDefNode &&
           static_cast<VariableDef*>(access->resolved)->referenceMode == 2;
  return target && target->kind == kVarNode && static_cast<VarNode*>(target)->localVariable &&
         static_cast<VarNode*>(target)->localVariable->referenceMode == 2;
}

bool IsCountedOrInline(uint8_t kind) {
  return kind == kStringKind || kind == kClassKind || kind == kStructKind || kind == kArrayKind || kind == kClosureKind ||
         kind == kRangeKind;
}

bool IsAccessorTarget(INode* target) {
  IndexNode* access = AccessOf(target);
  if (!access) return false;
  // An array element is stored through its address, as a field is.
  if (!access->isMemberAccess && access->resolved && access->resolved->kind == kClassDefNode) return false;
  return !access->isMemberAccess || (access->resolved && access->resolved->kind == kFieldDefNode);
}

/// s = s + a + b appends to s in place, as the compiled road does: a new text copied over s
/// would make a loop that builds a text quadratic.
void AppendTexts(Generator& generator, INode* target, const std::vector<INode*>& texts) {
  const int32_t address = generator.AllocLocal(8, true);
  GenerateNode(generator, target, nullptr, AccumulatorOf(target->GetType()));
  generator.Emit(sSaveLocal8, Word(address));
  for (INode* text : texts) {
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, Word(address));
    generator.EmitOp(sPush);
    GenerateNode(generator, text, nullptr, AccumulatorOf(&StringType));
    generator.EmitOp(sPush);
    Routine(generator, EStackRoutine::StringAppend);
    generator.Emit(sCallValue, 0);
  }
}

/// A range is two plain words: the value is built first (it may read the target), then copied.
void AssignRange(Generator& generator, INode* target, INode* value) {
  const bpType* type = target->GetType();
  const int32_t from = generator.AllocLocal(8, true);
  const int32_t to = generator.AllocLocal(8, true);
  GenerateNode(generator, value, nullptr, AccumulatorOf(type));
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(from));
  GenerateNode(generator, target, nullptr, AccumulatorOf(type));
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(to));
  for (uint64_t half : {0, 8}) {
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(to));
    if (half) generator.Emit(sAdd, half);
    generator.Emit(sSave, 0);
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(from));
    generator.Emit(sLoadMemOffset8, half);
    generator.Emit(sSaveToP8, 0);
  }
}

}  // namespace

void GenerateAssign(Generator& generator, INode* node, const ValueDest& destination) {
  auto& assignment = static_cast<AssignNode&>(*node);
  INode* target = assignment.target.get();
  const bpType* type = target ? target->GetType() : nullptr;
  if (!type) return;
  if (!IsAccessorTarget(target) && type->kind == kRangeKind) return AssignRange(generator, target, assignment.value.get());
  if (const std::vector<INode*> texts = AppendedTexts(assignment, *type); !texts.empty())
    return AppendTexts(generator, target, texts);
  if (!IsAccessorTarget(target) && IsCountedOrInline(type->kind)) {
    INode* method = assignment.assignMethod;
    if (method && method->kind == kOverloadNode) method = static_cast<OverloadNode*>(method)->chosen;
    generator.EmitOp(sBeginCall);
    GenerateNode(generator, target, nullptr, destination);
    generator.EmitOp(sPush);
    GenerateNode(generator, assignment.value.get(), nullptr, destination);
    generator.EmitOp(sPush);
    const bool objectAssign = !method || (method->kind == kFunctionDefNode && type->IsRefCounted());
    if (objectAssign && type->IsRefCounted()) {
      Routine(generator, IsWeakTarget(target) ? EStackRoutine::ObjectAssignWeak : EStackRoutine::ObjectAssign);
      generator.Emit(sCallValue, 0);
      return;
    }
    if (method) GenerateNode(generator, method, nullptr, AccumulatorOf(nullptr));
    else if (type->kind == kStringKind) Routine(generator, EStackRoutine::StringAssign);
    const bpType* methodType = method ? method->GetType() : nullptr;
    generator.Emit(sCallValue, methodType && methodType->kind == kMemFuncPtrKind ? 1 : 0);
    return;
  }
  GenerateStore(generator, target, assignment.value.get());
}

namespace {

bool DerivesStatically(const ClassDef* from, const ClassDef* target) {
  if (!from || !target) return false;
  int32_t steps = 0;
  for (const ClassDef* each = from; each && steps <= kMaxBaseDepth; each = each->baseClass, ++steps) {
    if (each == target) return true;
    for (const ClassDef* implemented : each->interfaces)
      if (implemented == target) return true;
  }
  return false;
}

void Delivered(Generator& generator, uint64_t value, const bpType* type, const ValueDest& destination) {
  generator.Emit(sValue, value);
  DeliverValue(generator, false, type, destination, 0, -1);
}

/// The operand cast to the target class, or null; three words for the three parameters.
void CastCall(Generator& generator, INode* operand, const bpType& source, const bpType& target) {
  generator.EmitOp(sBeginCall);
  GenerateNode(generator, operand, nullptr, AccumulatorOf(nullptr));
  generator.EmitOp(sPush);
  for (const bpType* type : {&source, &target}) {
    const ClassInfo* info = type->definition ? type->definition->classInfo : nullptr;
    generator.EmitPointer(reinterpret_cast<uint64_t>(info), "classinfo:" + type->ToString());
    generator.EmitOp(sPush);
  }
  Routine(generator, EStackRoutine::DynamicCastObject);
  generator.Emit(sCallValue, 0);
}

void BindName(Generator& generator, VarDefNode& test, const bpType& type) {
  const int32_t slot = generator.AllocTypedLocal(type);
  test.localIndex = slot;
  generator.Emit(sSaveLocal8, Word(slot));
  if (type.IsRefCounted()) generator.EmitOp(sIncref);
}

/// The box held in the local copied into the slot; a counted value is borrowed from the box.
void Unbox(Generator& generator, int32_t held, BoxInfo* box, int32_t slot) {
  generator.EmitOp(sBeginCall);
  if (box->byPointer) generator.Emit(sValue, 0);
  else generator.Emit(sLoadLocalPtr, Word(slot));
  generator.EmitOp(sPush);
  generator.Emit(sLoadLocal8, Word(held));
  generator.EmitOp(sPush);
  generator.EmitPointer(reinterpret_cast<uint64_t>(box), "boxinfo");
  generator.EmitOp(sPush);
  Routine(generator, EStackRoutine::UnboxValue);
  generator.Emit(sCallValue, 0);
  if (!box->byPointer) return;
  generator.Emit(sLoadMemOffset8, 0);
  generator.Emit(sSaveLocal8, Word(slot));
}

}  // namespace

void GenerateTypeTest(Generator& generator, INode* node, const ValueDest& destination) {
  auto& test = static_cast<IsNode&>(*node);
  INode* operand = test.initializer.get();
  const bpType* source = operand ? operand->GetType() : nullptr;
  if (!source || !test.type) return;
  const bpType& target = *test.type;
  if (source->kind == kTypeValueKind)
    return Delivered(generator, source->definition == target.definition ? 1 : 0, node->GetType(), destination);
  if (DerivesStatically(source->definition, target.definition)) {
    // Decided by the static types; a name still receives the operand, as the run-time test
    // would give it.
    if (!test.name.empty()) {
      GenerateNode(generator, operand, nullptr, AccumulatorOf(&target));
      BindName(generator, test, target);
    }
    return Delivered(generator, 1, node->GetType(), destination);
  }
  if (test.boxed) {
    // The operand runs once: the test and the unboxing read it from a local.
    const int32_t held = generator.AllocLocal(8, true);
    GenerateNode(generator, operand, nullptr, AccumulatorOf(nullptr));
    generator.Emit(sSaveLocal8, Word(held));
    // The region's flags are cleared before the test: clearing them changes acc.
    const bool binds = !test.name.empty();
    if (binds) generator.BeginRegion();
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, Word(held));
    generator.EmitOp(sPush);
    generator.EmitPointer(reinterpret_cast<uint64_t>(test.boxInfo), "boxinfo");
    generator.EmitOp(sPush);
    Routine(generator, EStackRoutine::IsBoxOf);
    generator.Emit(sCallValue, 0);
    DeliverValue(generator, false, node->GetType(), destination, kBuiltInPlace, -1);
    if (!binds) return;
    const int32_t skip = generator.NewLabel();
    generator.Emit(sJmpIfFalse, Word(skip));
    generator.BeginConditional();
    const int32_t slot = generator.AllocTypedLocal(target);
    test.localIndex = slot;
    Unbox(generator, held, test.boxInfo, slot);
    generator.LoadLocalOf(target, slot);
    DeliverValue(generator, target.IsInlineStruct(), &target, LocalOf(&target, slot), kBuiltInPlace, -1);
    // The bound name holds a reference of its own, released with its scope.
    if (target.IsRefCounted() && !target.isRef) generator.EmitOp(sIncref);
    generator.Emit(sValue, 1);
    generator.EndConditional();
    generator.PlaceLabel(skip);
    generator.EndRegion();
    return;
  }
  generator.EmitOp(sBeginCall);
  CastCall(generator, operand, *source, target);
  if (!test.name.empty()) BindName(generator, test, target);
  generator.EmitOp(sPush);
  generator.Emit(sPointer, 0);
  generator.EmitOp(sPush);
  Routine(generator, EStackRoutine::ObjectsNotEqual);
  generator.Emit(sCallValue, 0);
  DeliverValue(generator, false, node->GetType(), destination, 0, -1);
}

void GenerateCast(Generator& generator, INode* node, const ValueDest& destination) {
  auto& cast = static_cast<AsNode&>(*node);
  INode* operand = cast.initializer.get();
  const bpType* source = operand ? operand->GetType() : nullptr;
  if (!source || !cast.type) return;
  const bpType& target = *cast.type;
  if (!cast.boxing && !cast.unboxing && DerivesStatically(source->definition, target.definition)) {
    ValueDest retyped = destination;
    retyped.type = &target;
    return GenerateNode(generator, operand, nullptr, retyped);
  }
  BoxInfo* box = cast.boxInfo;
  if (cast.boxing && box) {
    // The run time copies the value into the box: inline values and struct parts by their
    // routines, a counted value with a reference of the box's own.
    const int32_t value = source->IsInlineStruct() || box->byPointer ? -1 : generator.AllocLocal(8, true);
    const int32_t held = generator.AllocLocal(8, false);
    generator.EmitOp(sBeginCall);
    generator.EmitPointer(reinterpret_cast<uint64_t>(box), "boxinfo");
    generator.EmitOp(sPush);
    GenerateNode(generator, operand, nullptr, AccumulatorOf(source));
    if (box->byPointer) {
      generator.EmitOp(sNullCheck);
      const int32_t pointer = generator.AllocLocal(8, true);
      generator.Emit(sSaveLocal8, Word(pointer));
      generator.Emit(sLoadLocalPtr, Word(pointer));
    } else if (value >= 0) {
      generator.SaveLocalOf(*source, value);
      generator.Emit(sLoadLocalPtr, Word(value));
    }
    generator.EmitOp(sPush);
    Routine(generator, EStackRoutine::BoxValue);
    generator.Emit(sCallValue, 0);
    generator.MarkConditionalUsed();
    generator.Emit(sReleaseAtEnd, Word(held));
    generator.Emit(sLoadLocal8, Word(held));
    DeliverValue(generator, false, &target, destination, 0, -1);
    return;
  }
  if (cast.unboxing && box) {
    int32_t slot = destination.kind == InLocal ? destination.local : -1;
    if (slot < 0) {
      const uint64_t release = box->release ? reinterpret_cast<uint64_t>(box->release) : 0;
      slot = generator.AllocTempWithRelease(SlotSize(target) > 8 ? SlotSize(target) : 8, release,
                                            target.IsInlineStruct());
    }
    const int32_t held = generator.AllocLocal(8, true);
    GenerateNode(generator, operand, nullptr, AccumulatorOf(nullptr));
    generator.Emit(sSaveLocal8, Word(held));
    Unbox(generator, held, box, slot);
    if (target.IsInlineStruct()) {
      // Copied out of the box into the slot: the destination itself, or a copy from there.
      generator.Emit(sLoadLocalPtr, Word(slot));
      if (destination.kind != InLocal || destination.local != slot) DeliverValue(generator, true, &target, destination, 0, -1);
      return;
    }
    generator.LoadLocalOf(target, slot);
    DeliverValue(generator, false, &target, destination, kBuiltInPlace, -1);
    return;
  }
  CastCall(generator, operand, *source, target);
  DeliverValue(generator, false, node->GetType(), destination, 0, -1);
  if (!cast.name.empty()) BindName(generator, cast, target);
}
