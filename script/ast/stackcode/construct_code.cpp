// Construction of objects and structs: allocation, the object header, the constructor call
// and the member initialisers.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/operator_routines.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"

namespace {

FunctionDef* ChosenConstructor(ClassDef& definition, const NodeList& arguments) {
  if (!definition.constructors || definition.constructors->kind != kOverloadNode) return nullptr;
  return OverloadNode::MatchConstructor(static_cast<OverloadNode&>(*definition.constructors), arguments);
}

void StoreWord(Generator& generator, int32_t object, uint64_t offset, uint64_t value) {
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(object));
  if (offset) generator.Emit(sAdd, offset);
  generator.Emit(sSave, 0);
  generator.Emit(sBits, value);
  generator.Emit(sSaveToP8, 0);
}

/// A script object's first words: its tables and one strong reference. The block is zeroed
/// by the allocator, so the fields start at their default values.
void WriteHeader(Generator& generator, ClassDef& definition) {
  definition.AllocateVirtualTables();
  const int32_t object = generator.AllocLocal(8, true);
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(object));
  if (!definition.vtables.empty()) {
    generator.pointerNames.emplace(reinterpret_cast<uint64_t>(definition.vtables[0]), "vtable:" + definition.Name());
    StoreWord(generator, object, 0, reinterpret_cast<uint64_t>(definition.vtables[0]));
  }
  StoreWord(generator, object, 8, 1);
  for (size_t index = 0; index < definition.interfaceOffsets.size() && index + 1 < definition.vtables.size(); ++index)
    StoreWord(generator, object, static_cast<uint64_t>(definition.interfaceOffsets[index]),
              reinterpret_cast<uint64_t>(definition.vtables[index + 1]));
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(object));
}

/// A new array of the class: the routine allocates it with its length and clears the elements.
void EmitArray(Generator& generator, ClassDef& definition, NodeList& arguments, const ValueDest& destination,
               const bpType& created) {
  generator.BeginRegion();
  generator.EmitOp(sBeginCall);
  generator.EmitPointer(reinterpret_cast<uint64_t>(&definition), "class:" + definition.Name());
  generator.EmitOp(sPush);
  if (!arguments.empty() && arguments[0]) GenerateNode(generator, arguments[0].get(), nullptr, AccumulatorOf(&IntType));
  else generator.Emit(sValue, 0);
  generator.EmitOp(sPush);
  generator.EmitPointer(StackRoutineWord(EStackRoutine::MakeArray), "MakeArray");
  generator.EmitCallEnd(sCallValue, 0);
  DeliverValue(generator, false, &created, destination, kBuiltInPlace, -1);
  generator.ReleaseAtStatementEnd();
  generator.EndRegion();
}

/// The number kind whose constructors convert (int(x), double(x) ...), or 0.
uint8_t ConversionKindOf(const ClassDef& definition) {
  for (const uint8_t kind : {kIntKind, kLongKind, kFloatKind, kDoubleKind, kBoolKind}) {
    auto* found = BasicTypeClasses().Find(kind);
    if (found && found->value == &definition) return kind;
  }
  return 0;
}

/// int(x), long(x), float(x), double(x), bool(x) of a number: a value, not an object.
bool EmitConversion(Generator& generator, ClassDef& definition, NodeList& arguments, const ValueDest& destination) {
  const uint8_t kind = ConversionKindOf(definition);
  INode* operand = kind && arguments.size() == 1 ? arguments[0].get() : nullptr;
  const bpType* type = operand ? operand->GetType() : nullptr;
  if (!type || !IsNumberKind(type->kind)) return false;
  const bpType target(kind);
  const uint64_t routine = ConversionRoutineWord(type->kind, kind);
  if (routine) generator.EmitOp(sBeginCall);
  GenerateNode(generator, operand, nullptr, AccumulatorOf(type));
  if (routine) {
    generator.EmitOp(sPush);
    generator.EmitPointer(routine, "convert");
    generator.EmitCallEnd(sCallValue, 0);
  }
  DeliverValue(generator, false, &target, destination, kBuiltInPlace, -1);
  return true;
}

}  // namespace

void EmitConstruct(Generator& generator, ClassDef* definition, NodeList& arguments,
                   std::vector<NewInitializer>* initializers, const ValueDest& destination, const bpType& created) {
  if (!definition) return;
  if (definition->isArray) return EmitArray(generator, *definition, arguments, destination, created);
  if (EmitConversion(generator, *definition, arguments, destination)) return;
  generator.BeginRegion();
  FunctionDef* constructor = ChosenConstructor(*definition, arguments);
  const bpType& result = constructor && !constructor->functionType.templateArgs.empty()
                             ? constructor->functionType.templateArgs.back()
                             : created;
  // A script struct is built in its destination: its constructor returns nothing.
  const bool inlineResult = (definition->isStruct && !definition->isNative) || (result.IsInlineStruct() && !result.isRef);
  const bool nativeMember = constructor && constructor->functionKind == kNativeMethodFunction;
  const bool allocates = (!inlineResult && !definition->isNative) || nativeMember;
  generator.EmitOp(sBeginCall);
  int32_t temporary = PushDestinationAddress(generator, inlineResult, SlotSize(result),
                                             ReleaseRoutine(result, false, false), destination);
  if (allocates) {
    generator.EmitOp(sBeginCall);
    generator.Emit(sValue, static_cast<uint64_t>(definition->ComputeSize(true)));
    generator.EmitOp(sPush);
    generator.pointerNames.emplace(StackRoutineWord(EStackRoutine::OperatorNew), "operator new");
    generator.Emit2(sCall, StackRoutineWord(EStackRoutine::OperatorNew), 0);
    if (!definition->isNative) WriteHeader(generator, *definition);
    generator.EmitOp(sPushThis);
  }
  const std::vector<bpType>* parameterTypes = constructor ? &constructor->functionType.templateArgs : nullptr;
  for (size_t index = 0; index < arguments.size(); ++index) {
    // The constructor's type lists this first; the arguments follow it.
    const bpType* type = parameterTypes && index + 1 < parameterTypes->size() ? &(*parameterTypes)[index + 1] : nullptr;
    GenerateNode(generator, arguments[index].get(), nullptr, AccumulatorOf(type));
    generator.EmitOp(sPush);
  }
  if (constructor && constructor->nativeEntry)
    generator.EmitPointer(reinterpret_cast<uint64_t>(constructor->nativeEntry), constructor->name);
  else if (constructor)
    generator.EmitFunction(*constructor);
  const bool withThis = (!definition->isNative && !inlineResult) || nativeMember;
  if (constructor) {
    generator.EmitCallEnd(sCallValue, withThis ? 1 : 0);
  } else {
    // Without a constructor the new object is the value: the placeholder call hands it back.
    generator.EmitPointer(StackRoutineWord(EStackRoutine::Identity), "Identity");
    generator.EmitCallEnd(sCallValue, 0);
  }
  if (initializers && !initializers->empty()) {
    temporary = generator.AllocLocal(8, true);
    generator.Emit(sSaveLocal8, static_cast<uint64_t>(temporary));
  }
  DeliverValue(generator, inlineResult, &created, destination, kBuiltInPlace, temporary);
  if (result.IsRefCounted()) generator.ReleaseAtStatementEnd();
  if (initializers)
    for (NewInitializer& entry : *initializers) {
      if (!entry.value || entry.value->kind != kAssignNode) continue;
      auto& assignment = static_cast<AssignNode&>(*entry.value);
      if (assignment.target && assignment.target->kind == kIndexNode) {
        INode* object = static_cast<IndexNode&>(*assignment.target).object.get();
        if (object && object->kind == kLocalNode) static_cast<LocalNode*>(object)->localIndex = temporary;
      }
      GenerateNode(generator, &assignment, nullptr, AccumulatorOf(nullptr));
    }
  if (temporary >= 0) {
    if (inlineResult) generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(temporary));
    else generator.Emit(sLoadLocal8, static_cast<uint64_t>(temporary));
  }
  generator.EndRegion();
}
