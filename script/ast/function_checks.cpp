// Function definitions and parameters: the check, returned values, copies, texts and walks.
#include "script/ast/built_nodes.h"
#include "script/ast/coroutine_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

/// A constructor's "this", a local of the owner type numbered after the parameters.
void DeclareThisLocal(FunctionDef& function, VariablesStack& context) {
  auto self = MakeNode<VarDefNode>();
  self->name = "this";
  const int32_t nameId = function.ownerClass ? function.ownerClass->nameId : 0;
  self->type = std::make_unique<bpType>(bpType::Named(kClassKind, static_cast<uint16_t>(nameId > 0 ? nameId : 0)));
  self->localIndex = static_cast<int32_t>(function.parameters.size());
  self->type->Resolve(context, self.get());
  if (!context.localScopes.empty()) context.localScopes.back()->FindOrInsert("this") = self.get();
  function.thisLocal = std::move(self);
}

void DeclareParameters(FunctionDef& function, VariablesStack& context) {
  int32_t index = 0;
  for (NodePtr& node : function.parameters) {
    if (!node || node->kind != kParamNode) {
      ++index;
      continue;
    }
    auto& parameter = static_cast<bpParam&>(*node);
    parameter.type.Resolve(context, &parameter);
    context.DeclareParameter(parameter, parameter.type, index++, parameter.name);
  }
}

/// A field initialiser assigns its value to the member through "this"; several values
/// construct the member's class.
void CheckFieldInitializer(FunctionInitializer& entry, const bpType* memberType, VariablesStack& context) {
  if (entry.arguments.empty() || !entry.arguments[0]) return;
  const SourceRange where = entry.arguments[0]->range;
  if (entry.arguments.size() > 1 && memberType) {
    auto construction = MakeNode<NewNode>();
    construction->range = where;
    construction->type = bpType::Named(kClassKind, static_cast<uint16_t>(std::max(0, InternTypeName(memberType->ToTypeText()))));
    construction->arguments = std::move(entry.arguments);
    entry.arguments.clear();
    entry.arguments.push_back(std::move(construction));
  }
  if (entry.arguments[0]->kind != kAssignNode) {
    auto store = MakeNode<AssignNode>();
    store->range = where;
    store->target = MemberAccess("this", entry.name, where);
    store->value = std::move(entry.arguments[0]);
    entry.arguments[0] = std::move(store);
  }
  entry.arguments[0]->TypeCheck(context);
}

const bpType* MemberType(const INode& member) {
  if (member.kind == kVariableDefNode) return static_cast<const VariableDef&>(member).type.get();
  return &static_cast<const FieldDef&>(member).type;
}

/// Field initialisers and the one call of this class's or the base's constructor.
void CheckInitializers(FunctionDef& function, VariablesStack& context) {
  bool superCallSeen = false;
  const ClassDef* owner = function.ownerClass;
  for (FunctionInitializer& entry : function.initializers) {
    INode* member = FindMember(owner, entry.name);
    if (member && (member->kind == kVariableDefNode || member->kind == kFieldDefNode)) {
      CheckFieldInitializer(entry, MemberType(*member), context);
      continue;
    }
    if (entry.name == "this" || (owner && owner->baseClass && entry.name == owner->baseClass->Name())) {
      if (superCallSeen)
        context.AddError("already has a superconstructor", entry.arguments.empty() ? nullptr : entry.arguments[0].get());
      for (NodePtr& argument : entry.arguments)
        if (argument) argument->TypeCheck(context);
      superCallSeen = true;
      continue;
    }
    context.AddError(FormatNameMessage("can't resolve %s", entry.name), &function);
  }
}

/// An action part that suspends returns "CoroutineVoid".
void MakeActionPartCoroutine(FunctionDef& function, VariablesStack& context) {
  function.returnType = bpType::Named(kClassKind, kCoroutineVoidName);
  function.returnType.Resolve(context, &function);
  if (function.functionType.templateArgs.empty()) function.functionType.templateArgs.push_back(function.returnType);
  else function.functionType.templateArgs.back() = function.returnType;
}

}  // namespace

bool FunctionDef::TypeCheck(VariablesStack& context) {
  if (!templateParameters.empty() || nativeEntry || checked) return true;
  checked = 1;
  if (!body && functionKind == kOrdinaryFunction) {
    context.AddError(FormatNameMessage("function %s has no body", name), this);
    return true;
  }
  context.enclosingStatements.push_back(this);
  context.OpenScope(true);
  if (functionKind == kConstructorFunction) DeclareThisLocal(*this, context);
  DeclareParameters(*this, context);
  CheckInitializers(*this, context);
  if (body) body->TypeCheck(context);
  if (isCoroutine && name.rfind("__ap", 0) == 0) MakeActionPartCoroutine(*this, context);
  if (functionKind == kOrdinaryFunction && body && returnType.kind != kVoidKind && !body->AlwaysReturns() &&
      !IsCoroutineType(returnType))
    context.AddError("must return something", this);
  context.CloseScope();
  context.enclosingStatements.pop_back();
  if (!isCoroutine || stateMachine) return true;
  // Only the lowering's own classes may be named so; their "Resume" has its machine already.
  if (ownerClass && TypeNameById(ownerClass->nameId).rfind("StateMachine", 0) == 0)
    context.AddError("class names beginning with StateMachine are kept for coroutines", this);
  else
    LowerCoroutine(*this, context);
  return true;
}

bool FunctionDef::CheckReturnValue(const bpType* valueType, VariablesStack& context, ReturnNode& node) {
  if (returnType.kind == kInferKind) {
    returnType = valueType ? *valueType : VoidType;
    return true;
  }
  const bpType* expected = &returnType;
  if (!sourceBody && returnType.nameId == kCoroutineVoidName) expected = &VoidType;
  else if (!sourceBody && returnType.nameId == kCoroutineName && returnType.templateArgs.size() == 1)
    expected = &returnType.templateArgs[0];
  return CheckConversion(context, expected, valueType, &node, false);
}

NodePtr FunctionDef::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<FunctionDef>(*this);
  copy->body = CloneChild(body, names, types);
  for (const std::string& parameter : templateParameters) {
    bool bound = false;
    for (const std::string& name : names) bound = bound || name == parameter;
    if (!bound) copy->templateParameters.push_back(parameter);
  }
  copy->functionKind = functionKind;
  copy->isVirtual = isVirtual;
  copy->isOverride = isOverride;
  copy->isStatic = isStatic;
  copy->name = name;
  for (const NodePtr& parameter : parameters) copy->parameters.push_back(CloneChild(parameter, names, types));
  for (const FunctionInitializer& entry : initializers) {
    FunctionInitializer& copied = copy->initializers.emplace_back();
    copied.name = entry.name;
    for (const NodePtr& argument : entry.arguments) copied.arguments.push_back(CloneChild(argument, names, types));
  }
  copy->returnType = SubstituteType(returnType, names, types);
  copy->ownerClass = ownerClass;
  return copy;
}

namespace {

std::string ParameterText(const NodeList& parameters, bool skipThis, int indentation) {
  std::string text;
  for (const NodePtr& parameter : parameters) {
    if (!parameter) continue;
    if (skipThis && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name == "this") {
      skipThis = false;
      continue;
    }
    if (!text.empty()) text += ", ";
    text += parameter->ToString(indentation);
  }
  return text;
}

std::string InitializerText(const std::vector<FunctionInitializer>& initializers, int indentation) {
  std::string text;
  for (const FunctionInitializer& entry : initializers) {
    text += text.empty() ? " : " : ", ";
    text += entry.name + "(";
    for (size_t i = 0; i < entry.arguments.size(); ++i)
      if (entry.arguments[i]) {
        if (i) text += ", ";
        text += entry.arguments[i]->ToString(indentation);
      }
    text += ")";
  }
  return text;
}

}  // namespace

std::string FunctionDef::ToString(int indentation) const { return MemberText(std::string(), indentation); }

std::string FunctionDef::MemberText(const std::string& className, int indentation) const {
  const std::string margin(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' ');
  std::string text;
  switch (className.empty() ? kOrdinaryFunction : functionKind) {
    case kConstructorFunction:
      text = className + "(" + ParameterText(parameters, true, indentation) + ")" +
             InitializerText(initializers, indentation);
      break;
    case kDestructorFunction:
      text = "~" + className;
      break;
    case kStaticConstructorFunction:
      text = "static";
      break;
    default: {
      if (isVirtual) text += "virtual ";
      if (isOverride) text += "override ";
      if (isStatic) text += "static ";
      // Until the signature is resolved the function type is empty; the return type stands in.
      const bpType& result = functionType.templateArgs.empty() ? returnType : functionType.templateArgs.back();
      text += result.ToString() + " " + name + "(" + ParameterText(parameters, !className.empty(), indentation);
      // A definition without a body (a native one) prints as a declaration.
      if (!body) return text + ");\n";
      text += ")";
    }
  }
  const std::string bodyText = body ? body->ToString(indentation + 2) : std::string();
  return text + "\n" + margin + "{\n" + bodyText + margin + "}\n";
}

void FunctionDef::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& parameter : parameters)
    if (parameter) parameter->Visit(this, callable);
  for (FunctionInitializer& entry : initializers)
    for (NodePtr& argument : entry.arguments)
      if (argument) argument->Visit(this, callable);
  if (sourceBody) sourceBody->Visit(this, callable);
  else if (body) body->Visit(this, callable);
}

NodePtr bpParam::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<bpParam>(*this);
  copy->name = name;
  copy->type = SubstituteType(type, names, types);
  return copy;
}

std::string bpParam::ToString(int) const { return type.ToString() + " " + name; }
