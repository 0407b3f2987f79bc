// The signature of a function: its function type and the implicit "this" of constructors and
// destructors.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

namespace {

bool IsThisParameter(const NodePtr& parameter) {
  return parameter && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name == "this";
}

NodePtr ThisParameter(const bpType& type) {
  auto parameter = MakeNode<bpParam>();
  parameter->type = type;
  parameter->name = "this";
  return parameter;
}

/// Each present parameter's type, resolved, appended to the function type.
void AppendParameterTypes(FunctionDef& function, VariablesStack& context) {
  for (NodePtr& node : function.parameters) {
    if (!node || node->kind != kParamNode) continue;
    auto& parameter = static_cast<bpParam&>(*node);
    parameter.type.Resolve(context, &function);
    function.functionType.templateArgs.push_back(parameter.type);
  }
}

uint8_t MethodKind(const FunctionDef& function) {
  return function.isStatic ? kFuncPtrKind : kMemFuncPtrKind;
}

/// Static constructor and destructor, destructor and constructor: false when done.
bool ResolveMemberSignature(FunctionDef& function, VariablesStack& context) {
  const int32_t kind = function.functionKind;
  if (kind < kConstructorFunction || kind > kStaticDestructorFunction) return true;
  // The first resolution of these stays.
  if (!function.functionType.templateArgs.empty()) return false;
  const int32_t nameId = function.ownerClass->nameId;
  const bpType owner = bpType::Named(kClassKind, static_cast<uint16_t>(nameId > 0 ? nameId : 0));
  bpType& type = function.functionType;
  switch (kind) {
    case kStaticConstructorFunction:
    case kStaticDestructorFunction:
      type = bpType(kFuncPtrKind, VoidType);
      type.Resolve(context, &function);
      function.returnType = VoidType;
      return false;
    case kDestructorFunction:
      if (function.parameters.empty() || !IsThisParameter(function.parameters.front()))
        function.parameters.push_back(ThisParameter(owner));
      type = bpType(kMemFuncPtrKind, owner, VoidType);
      type.Resolve(context, &function);
      function.returnType = VoidType;
      return true;
    case kConstructorFunction: {
      type = bpType(kMemFuncPtrKind);
      if (function.parameters.empty() || !IsThisParameter(function.parameters.front()))
        function.parameters.insert(function.parameters.begin(), ThisParameter(owner));
      if (function.ownerClass->isStruct) static_cast<bpParam&>(*function.parameters.front()).type.isRef = 1;
      AppendParameterTypes(function, context);
      if (function.ownerClass->isStruct) {
        function.returnType = VoidType;
      } else {
        function.returnType = owner;
        function.returnType.Resolve(context, &function);
      }
      type.templateArgs.push_back(function.returnType);
      type.Resolve(context, &function);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void FunctionDef::ResolveSignature(VariablesStack& context) {
  if (!templateParameters.empty()) {
    functionType = bpType(MethodKind(*this));
    for (const NodePtr& node : parameters)
      if (node && node->kind == kParamNode) functionType.templateArgs.push_back(static_cast<bpParam&>(*node).type);
    functionType.templateArgs.push_back(returnType);
    return;
  }
  if (ownerClass && !ResolveMemberSignature(*this, context)) return;
  if (nativeEntry) {
    functionType.kind = functionKind == kNativeMethodFunction ? kMemFuncPtrKind : kFuncPtrKind;
    for (NodePtr& node : parameters)
      if (node && node->kind == kParamNode) static_cast<bpParam&>(*node).type.Resolve(context, this);
    functionType.Resolve(context, this);
    return;
  }
  if (functionKind >= kConstructorFunction && functionKind <= kStaticDestructorFunction) return;
  functionType = bpType(MethodKind(*this));
  AppendParameterTypes(*this, context);
  returnType.Resolve(context, this);
  functionType.templateArgs.push_back(returnType);
}
