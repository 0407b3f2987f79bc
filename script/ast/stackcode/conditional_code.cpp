// Conditional and null-coalescing values, and array and map literals.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"

#include <cctype>

namespace {

/// Both arms of a conditional, each in its own flag, with the arm's code given.
template <class TArm>
void Arms(Generator& generator, INode* condition, TArm&& arm, INode* whenTrue, INode* whenFalse) {
  generator.BeginRegion();
  const int32_t end = generator.NewLabel();
  const int32_t otherwise = generator.NewLabel();
  GenerateCondition(generator, condition);
  generator.Emit(sJmpIfFalse, Word(otherwise));
  generator.BeginConditional();
  arm(whenTrue);
  generator.EndConditional();
  generator.Emit(sJmpLabel, Word(end));
  generator.PlaceLabel(otherwise);
  generator.BeginConditional();
  arm(whenFalse);
  generator.EndConditional();
  generator.PlaceLabel(end);
  generator.EndRegion();
}

/// A collection member's entry: its native code, or its script code.
void CollectionMember(Generator& generator, ClassDef* definition, const std::string& name) {
  INode* member = ChosenMember(FindMember(definition, name));
  if (member && member->kind == kFunctionDefNode) GenerateFunctionReference(generator, static_cast<FunctionDef&>(*member));
  else generator.Emit(sPointer, 0);
}

std::string KeySuffix(const bpType& key) {
  if (key.kind == kClassKind || key.kind == kArrayKind) return "Object";
  if (key.kind == kEnumKind) return "Int";
  std::string text = key.ToString();
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

void GenerateConditional(Generator& generator, INode* node, const ValueDest& destination) {
  auto& conditional = static_cast<TernaryNode&>(*node);
  ValueDest arms = destination;
  if (destination.kind == InAccumulator && destination.isInline && destination.type) {
    const bpType& type = *destination.type;
    const uint64_t release = type.kind == kRangeKind ? 0 : ReleaseRoutine(type, false, false);
    arms = LocalOf(&type, generator.AllocTempWithRelease(SlotSize(type), release, true));
  }
  Arms(
      generator, conditional.condition.get(),
      [&](INode* value) { GenerateNode(generator, value, nullptr, arms); }, conditional.whenTrue.get(),
      conditional.whenFalse.get());
}

void GenerateConditionalStore(Generator& generator, INode* node, INode* value) {
  auto& conditional = static_cast<TernaryNode&>(*node);
  Arms(
      generator, conditional.condition.get(), [&](INode* target) { GenerateStore(generator, target, value); },
      conditional.whenTrue.get(), conditional.whenFalse.get());
}

void GenerateCoalesce(Generator& generator, INode* node, const ValueDest& destination) {
  auto& coalesce = static_cast<OptNode&>(*node);
  const bpType* type = coalesce.value ? coalesce.value->GetType() : nullptr;
  generator.BeginRegion();
  const int32_t end = generator.NewLabel();
  const int32_t fallback = generator.NewLabel();
  const int32_t held = generator.AllocLocal(8, true);
  GenerateNode(generator, coalesce.value.get(), nullptr, AccumulatorOf(type));
  generator.Emit(sSaveLocal8, Word(held));
  // Without an "Eq" member the value is compared with null by address.
  if (INode* equals = ChosenMember(coalesce.eqMethod)) {
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, Word(held));
    generator.EmitOp(sPush);
    generator.Emit(sPointer, 0);
    generator.EmitOp(sPush);
    GenerateNode(generator, equals, nullptr, AccumulatorOf(&BoolType));
    generator.Emit(sCallValue, 0);
    DeliverValue(generator, false, &BoolType, AccumulatorOf(&BoolType), kBuiltInPlace, -1);
    generator.Emit(sJmpIfTrue, Word(fallback));
  } else {
    generator.Emit(sJmpIfFalse, Word(fallback));
  }
  generator.Emit(sLoadLocal8, Word(held));
  DeliverValue(generator, destination.isInline, type, destination, 0, -1);
  generator.Emit(sJmpLabel, Word(end));
  generator.PlaceLabel(fallback);
  generator.BeginConditional();
  GenerateNode(generator, coalesce.fallback.get(), nullptr, destination);
  generator.EndConditional();
  generator.PlaceLabel(end);
  generator.EndRegion();
}

void GenerateCollection(Generator& generator, INode* node, const ValueDest& destination) {
  const bool isArray = node->kind == kArrayConstructorNode;
  const bpType& type = *node->GetType();
  ClassDef* definition = type.definition;
  generator.BeginRegion();
  const int32_t collection = generator.AllocLocal(8, isArray);
  generator.EmitOp(sBeginCall);
  INode* constructor = definition && definition->constructors ? ChosenMember(definition->constructors.get()) : nullptr;
  if (constructor && constructor->kind == kFunctionDefNode) GenerateFunctionReference(generator, static_cast<FunctionDef&>(*constructor));
  else generator.Emit(sPointer, 0);
  generator.Emit(sCallValue, 0);
  generator.Emit(sSaveLocal8, Word(collection));
  DeliverValue(generator, false, &type, destination, kBuiltInPlace, -1);
  auto entry = [&](const char* member, auto&& values) {
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, Word(collection));
    generator.EmitOp(sPushThis);
    values();
    CollectionMember(generator, definition, member);
    generator.Emit(sCallValue, 1);
  };
  if (isArray) {
    auto& literal = static_cast<ArrayConstructor&>(*node);
    for (NodePtr& element : literal.elements)
      entry("Add", [&] {
        GenerateNode(generator, element.get(), nullptr, AccumulatorOf(&literal.elementType));
        generator.EmitOp(sPush);
      });
  } else {
    auto& literal = static_cast<MapConstructor&>(*node);
    const std::string name = "Newindex" + KeySuffix(literal.keyType);
    for (size_t index = 0; index < literal.keys.size() && index < literal.values.size(); ++index)
      entry(name.c_str(), [&] {
        GenerateNode(generator, literal.keys[index].get(), nullptr, AccumulatorOf(&literal.keyType));
        generator.EmitOp(sPush);
        GenerateNode(generator, literal.values[index].get(), nullptr, AccumulatorOf(&literal.valueType));
        generator.EmitOp(sPush);
      });
  }
  generator.Emit(sLoadLocal8, Word(collection));
  generator.ReleaseAtStatementEnd();
  generator.EndRegion();
}
