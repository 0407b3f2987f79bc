// The order of a function's stack code, and the text of an op list.
#include "script/ast/stackcode/function_code.h"

#include "script/ast/expression_nodes.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"

#include <cinttypes>
#include <cstdio>

namespace {

bool IsThis(const NodePtr& parameter) {
  return parameter && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name == "this";
}

/// A constructor's initialiser list: field stores, and the call of the base class's (or its
/// own class's other) constructor on this object.
void GenerateInitializers(Generator& generator, FunctionDef& function, bool calls) {
  ClassDef* owner = function.ownerClass;
  for (FunctionInitializer& entry : function.initializers) {
    if (entry.arguments.size() == 1 && entry.arguments[0] && entry.arguments[0]->kind == kAssignNode) {
      if (calls) continue;
      GenerateNode(generator, entry.arguments[0].get(), nullptr, AccumulatorOf(nullptr));
      generator.EndStatement();
      continue;
    }
    if (!calls) continue;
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

bool NamesThis(const FunctionDef& function) {
  for (const FunctionInitializer& entry : function.initializers)
    if (entry.name == "this") return true;
  return false;
}

bool NamesBase(const FunctionDef& function) {
  const ClassDef* base = function.ownerClass ? function.ownerClass->baseClass : nullptr;
  for (const FunctionInitializer& entry : function.initializers)
    if (base && entry.name == base->Name()) return true;
  return false;
}

/// A script base class without a base call named runs its constructor without arguments first.
void CallBaseConstructor(Generator& generator, FunctionDef& function) {
  ClassDef* owner = function.ownerClass;
  ClassDef* base = owner ? owner->baseClass : nullptr;
  if (!base || owner->isStruct || base->isNative || base->nameId == kObjectName || NamesThis(function) || NamesBase(function))
    return;
  if (!base->constructors || base->constructors->kind != kOverloadNode) return;
  NodeList none;
  FunctionDef* constructor = OverloadNode::MatchConstructor(static_cast<OverloadNode&>(*base->constructors), none);
  if (!constructor) return;
  generator.EmitOp(sBeginCall);
  generator.Emit(sLoadParam8, 0);
  generator.EmitOp(sPushThis);
  GenerateFunctionReference(generator, *constructor);
  generator.Emit(sCallValue, 1);
  generator.EndStatement();
}

/// The routine that copies an inline value into uninitialised storage: a struct's Clone, or
/// the string copy; 0 for none.
bool PushCopyRoutine(Generator& generator, const bpType& type) {
  if (type.kind == kStringKind) {
    generator.EmitPointer(StackRoutineWord(EStackRoutine::StringCopy), "StringCopy");
    return true;
  }
  INode* clone = FindMember(type.definition, "Clone");
  if (clone && clone->kind == kOverloadNode)
    clone = static_cast<OverloadNode*>(clone)->overloads.empty() ? nullptr
                                                                 : static_cast<OverloadNode*>(clone)->overloads.front().get();
  if (!clone || clone->kind != kFunctionDefNode) return false;
  GenerateFunctionReference(generator, static_cast<FunctionDef&>(*clone));
  return true;
}

/// The field's initialiser stored into this object's field, or into the static field.
void InitializeField(Generator& generator, const VariableDef& field) {
  if (!field.initializer || !field.type) return;
  const bpType& type = *field.type;
  const int32_t address = generator.AllocLocal(8, true);
  if (field.isStatic) generator.EmitPointer(reinterpret_cast<uint64_t>(field.staticAddress), field.name);
  else generator.Emit(sLoadParam8, 0), generator.Emit(sAdd, static_cast<uint64_t>(field.offset));
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(address));
  if (type.IsInlineStruct() && !type.isRef) {
    // Built in a local released as the function ends (a temporary goes at the next call's
    // end), then copied into the field.
    const int32_t built = generator.AllocLocalWithRelease(SlotSize(type), ReleaseRoutine(type, false, false), true);
    ValueDest into = LocalOf(&type, built);
    into.isInline = 1;
    GenerateNode(generator, field.initializer.get(), nullptr, into);
    generator.EmitOp(sBeginCall);
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(address));
    generator.EmitOp(sPush);
    generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(built));
    generator.EmitOp(sPush);
    if (PushCopyRoutine(generator, type)) generator.Emit(sCallValue, 0);
    generator.EndStatement();
    return;
  }
  StoreThroughLocal(generator, address, field.initializer.get(), type);
  if (type.IsRefCounted() && !type.isRef) generator.EmitOp(field.referenceMode == 2 ? sIncrefWeak : sIncref);
  generator.EndStatement();
}

/// Loads parameter index's address plus offset (both parameters of a copy are addresses).
void LoadAddress(Generator& generator, int32_t parameter, int32_t offset) {
  generator.Emit(sLoadParam8, static_cast<uint64_t>(parameter));
  if (offset) generator.Emit(sAdd, static_cast<uint64_t>(offset));
}

/// A word of width 4 or 8 from the source's offset to the target's.
void CopyWord(Generator& generator, int32_t offset, bool four) {
  LoadAddress(generator, 0, offset);
  generator.Emit(sSave, 0);
  LoadAddress(generator, 1, offset);
  generator.Emit(four ? sLoadMemOffset4 : sLoadMemOffset8, 0);
  generator.Emit(four ? sSaveToP4 : sSaveToP8, 0);
}

/// The generated Clone of a struct (target, source): each field copied, strings and structs
/// by their own copy, counted ones with a reference more.
void GenerateStructCopy(Generator& generator, const ClassDef& owner) {
  for (const NodePtr& node : owner.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (field.isStatic || !field.type) continue;
    const bpType& type = *field.type;
    if (type.kind == kRangeKind) {
      CopyWord(generator, field.offset, false);
      CopyWord(generator, field.offset + 8, false);
    } else if (type.IsInlineStruct() && !type.isRef) {
      generator.EmitOp(sBeginCall);
      LoadAddress(generator, 0, field.offset);
      generator.EmitOp(sPush);
      LoadAddress(generator, 1, field.offset);
      generator.EmitOp(sPush);
      if (PushCopyRoutine(generator, type)) generator.Emit(sCallValue, 0);
    } else if (type.kind == kByteKind) {
      generator.EmitOp(sBeginCall);
      LoadAddress(generator, 0, field.offset);
      generator.EmitOp(sPush);
      LoadAddress(generator, 1, field.offset);
      generator.Emit(sLoadMemOffset4, 0);
      generator.EmitOp(sPush);
      generator.EmitPointer(StackRoutineWord(EStackRoutine::StoreByte), "StoreByte");
      generator.Emit(sCallValue, 0);
    } else {
      CopyWord(generator, field.offset, IsFourByte(type));
      if (type.IsRefCounted()) {
        LoadAddress(generator, 0, field.offset);
        generator.Emit(sLoadMemOffset8, 0);
        generator.EmitOp(field.referenceMode == 2 ? sIncrefWeak : sIncref);
      }
    }
    generator.EndStatement();
  }
}

void InitializeFields(Generator& generator, const ClassDef& owner, bool statics) {
  for (const NodePtr& node : owner.fields)
    if (node && node->kind == kVariableDefNode && static_cast<const VariableDef&>(*node).isStatic == statics)
      InitializeField(generator, static_cast<const VariableDef&>(*node));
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
  if (function.functionKind == kConstructorFunction && function.ownerClass) {
    CallBaseConstructor(generator, function);
    GenerateInitializers(generator, function, true);
    if (!NamesThis(function)) InitializeFields(generator, *function.ownerClass, false);
    GenerateInitializers(generator, function, false);
  }
  if (function.functionKind == kStaticConstructorFunction && function.ownerClass)
    InitializeFields(generator, *function.ownerClass, true);
  if (function.functionKind == kGeneratedFunction && function.ownerClass && function.name == "Clone")
    GenerateStructCopy(generator, *function.ownerClass);
  if (function.body) GenerateNode(generator, function.body.get(), nullptr, AccumulatorOf(nullptr));
  if (classConstructor) generator.Emit(sLoadParam8, 0);
  generator.EmitOp(sEndFunction);
}

void GenerateClosureCode(Generator& generator, FunctionNode& closure) {
  generator.EmitOp(sAllocFlags);
  std::vector<const bpType*> parameters;
  for (const NodePtr& parameter : closure.parameters)
    if (parameter && parameter->kind == kParamNode) parameters.push_back(&static_cast<const bpParam&>(*parameter).type);
  generator.EmitParameters(closure.returnType, parameters, false);
  if (closure.body) GenerateNode(generator, closure.body.get(), nullptr, AccumulatorOf(nullptr));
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
