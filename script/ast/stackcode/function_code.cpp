// The order of a function's stack code, and the text of an op list.
#include "script/ast/stackcode/function_code.h"

#include "script/ast/expression_nodes.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/variable_nodes.h"

#include <cinttypes>
#include <cstdio>

namespace {

bool IsThis(const NodePtr& parameter) {
  return parameter && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name == "this";
}

/// A constructor's initialiser list: field stores, and the call of the base class's (or its
/// own class's other) constructor on this object.
void GenerateInitializers(Generator& generator, FunctionDef& function) {
  ClassDef* owner = function.ownerClass;
  for (FunctionInitializer& entry : function.initializers) {
    if (entry.arguments.size() == 1 && entry.arguments[0] && entry.arguments[0]->kind == kAssignNode) {
      GenerateNode(generator, entry.arguments[0].get(), nullptr, AccumulatorOf(nullptr));
      generator.EndStatement();
      continue;
    }
    ClassDef* target = entry.name == "this" ? owner : (owner ? owner->baseClass : nullptr);
    if (!target || target->isNative || !target->constructors || target->constructors->kind != kOverloadNode) continue;
    FunctionDef* constructor = OverloadNode::MatchConstructor(static_cast<OverloadNode&>(*target->constructors), entry.arguments);
    if (!constructor) continue;
    const std::vector<bpType>& types = constructor->functionType.templateArgs;
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadParam8, 0);
    generator.EmitOp(sPushThis);
    for (size_t index = 0; index < entry.arguments.size(); ++index) {
      GenerateNode(generator, entry.arguments[index].get(), nullptr,
                   AccumulatorOf(index + 2 < types.size() ? &types[index + 1] : nullptr));
      generator.EmitOp(sPush);
    }
    GenerateFunctionReference(generator, *constructor);
    generator.Emit(sCallValue, 1);
    generator.EndStatement();
  }
}

}  // namespace

void GenerateFunctionCode(Generator& generator, FunctionDef& function) {
  generator.EmitOp(sAllocFlags);
  std::vector<const bpType*> parameters;
  for (const NodePtr& parameter : function.parameters)
    if (parameter && parameter->kind == kParamNode) parameters.push_back(&static_cast<const bpParam&>(*parameter).type);
  const bool method = !function.parameters.empty() && IsThis(function.parameters.front());
  generator.EmitParameters(function.returnType, parameters, method);
  const bool classConstructor = function.functionKind == kConstructorFunction && function.ownerClass &&
                                !function.ownerClass->isStruct;
  if (function.thisLocal && function.thisLocal->kind == kVarDefNode) {
    const int32_t self = generator.AllocLocal(8, false);
    static_cast<VarDefNode&>(*function.thisLocal).localIndex = self;
    generator.Emit(sLoadParam8, 0);
    generator.Emit(sSaveLocal8, static_cast<uint64_t>(self));
  }
  if (function.functionKind == kConstructorFunction) GenerateInitializers(generator, function);
  if (function.body) GenerateNode(generator, function.body.get(), nullptr, AccumulatorOf(nullptr));
  if (classConstructor) generator.Emit(sLoadParam8, 0);
  generator.EmitOp(sEndFunction);
}

namespace {

bool IsAddressOperand(uint64_t op, int index) {
  switch (op) {
    case sPointer:
    case sFunction:
    case sClosure:
    case sJmp: return index == 0;
    case sCall: return index == 0;
    case sScopeRelease:
    case sTempRelease: return index == 1;
    default: return false;
  }
}

std::string OperandText(const Generator& generator, uint64_t op, int index, uint64_t word) {
  char text[32];
  if (IsAddressOperand(op, index) && word) {
    const auto named = generator.pointerNames.find(word);
    if (named != generator.pointerNames.end()) return named->second;
    const EStackRoutine routine = StackRoutineOfWord(word);
    if (routine != EStackRoutine::Count) return StackRoutineName(routine);
  }
  if (op == sBits) std::snprintf(text, sizeof text, "0x%" PRIx64, word);
  else std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(word));
  return text;
}

}  // namespace

std::string ListStackCode(const Generator& generator) {
  std::string listing;
  const std::vector<uint64_t>& ops = generator.ops;
  for (size_t at = 0; at < ops.size();) {
    const uint64_t op = ops[at++];
    const char* name = StackOpName(op);
    if (!name) {
      listing.append("word ").append(std::to_string(op)).append(1, '\n');
      continue;
    }
    listing += name;
    for (int index = 0; index < StackOpOperands(op) && at < ops.size(); ++index, ++at)
      listing.append(1, ' ').append(OperandText(generator, op, index, ops[at]));
    listing += "\n";
  }
  return listing;
}

void ForEachClassFunction(ClassDef& definition, const std::function<void(FunctionDef&)>& callable) {
  auto each = [&](INode* node) {
    if (!node || node->kind != kFunctionDefNode) return;
    auto& function = static_cast<FunctionDef&>(*node);
    if (function.templateParameters.empty() && !function.nativeEntry) callable(function);
  };
  if (definition.constructors && definition.constructors->kind == kOverloadNode)
    for (NodePtr& overload : static_cast<OverloadNode&>(*definition.constructors).overloads) each(overload.get());
  each(definition.destructor.get());
  each(definition.staticConstructor.get());
  each(definition.staticDestructor.get());
  for (NodePtr& method : definition.methods) each(method.get());
  for (NodePtr& node : definition.properties)
    if (node && node->kind == kFieldDefNode) {
      auto& property = static_cast<FieldDef&>(*node);
      each(property.Getter());
      each(property.Setter());
    }
}
