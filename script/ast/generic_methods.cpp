// Generic methods and method values: template arguments completed from the object and the
// call, one instance per argument list, and a method turned into a closure value.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/member_resolution.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

uint16_t NameIdOf(const std::string& name) { return static_cast<uint16_t>(std::max(0, InternTypeName(name))); }

const bpType* FirstParameterType(const FunctionDef& method) {
  for (const NodePtr& node : method.parameters)
    if (node && node->kind == kParamNode) return &static_cast<const bpParam&>(*node).type;
  return nullptr;
}

std::string InstanceName(const FunctionDef& method, const std::vector<bpType>& arguments) {
  std::string name = method.name + "<";
  for (size_t i = 0; i < arguments.size(); ++i) name.append(i ? "," : "").append(arguments[i].ToString());
  name += ">(";
  bool any = false;
  for (const NodePtr& node : method.parameters) {
    if (!node || node->kind != kParamNode) continue;
    name.append(any ? "," : "").append(SubstituteType(static_cast<const bpParam&>(*node).type, method.templateParameters, arguments).ToString());
    any = true;
  }
  if (any) name += ",";
  return name.append(SubstituteType(method.returnType, method.templateParameters, arguments).ToString()).append(")");
}

/// Whether the instance must go when the run ends: it is the run's code, or over the run's types.
/// Else it stays, since classes made for the whole program (a library generic's instance) call it.
bool InstanceOfRun(const FunctionDef& method, ClassDef& owner, const std::vector<bpType>& arguments,
                   const VariablesStack& context) {
  if (IsRunClass(&owner, context)) return false;  // goes with its class
  const auto& entered = context.enteredMembers;
  if (std::find(entered.begin(), entered.end(), &method) != entered.end()) return true;
  return std::any_of(arguments.begin(), arguments.end(),
                     [&context](const bpType& argument) { return DependsOnRun(argument, context); });
}

/// The instance lives in the object class's table and method list.
FunctionDef& MakeInstance(FunctionDef& method, ClassDef& owner, const std::string& name, const std::vector<bpType>& arguments,
                          VariablesStack& context) {
  const bool undo = InstanceOfRun(method, owner, arguments, context);
  NodePtr copy = method.Clone(method.templateParameters, arguments);
  auto& instance = static_cast<FunctionDef&>(*copy);
  instance.isInstance = 1;
  instance.instanceName = name;
  owner.members[name] = &instance;
  instance.ownerClass = &owner;
  owner.methods.push_back(std::move(copy));
  if (undo) {
    context.undoOnEnd.push_back([&owner, &instance, name] {
      owner.members.Erase(name);
      auto made = std::find_if(owner.methods.begin(), owner.methods.end(),
                               [&instance](const NodePtr& each) { return each.get() == &instance; });
      if (made != owner.methods.end()) owner.methods.erase(made);
    });
  }
  instance.ResolveSignature(context);
  instance.TypeCheck(context);
  return instance;
}

}  // namespace

const bpType* MatchTemplateParameter(const bpType& declared, const bpType& actual, uint16_t parameterName) {
  std::deque<std::pair<const bpType*, const bpType*>> pairs{{&declared, &actual}};
  while (!pairs.empty()) {
    auto [written, given] = pairs.front();
    pairs.pop_front();
    if (written->kind == kClassKind && written->nameId == parameterName) return given;
    const size_t shared = std::min(written->templateArgs.size(), given->templateArgs.size());
    for (size_t i = 0; i < shared; ++i) pairs.emplace_back(&written->templateArgs[i], &given->templateArgs[i]);
  }
  return nullptr;
}

bool UseGenericMethod(IndexNode& node, FunctionDef& method, const bpType& objectType, VariablesStack& context) {
  const std::vector<std::string>& parameters = method.templateParameters;
  std::vector<bpType> arguments = node.templateArgs;
  if (!arguments.empty() && arguments.size() != parameters.size()) {
    const bpType* receiver = FirstParameterType(method);
    for (size_t k = arguments.size(); receiver && k < parameters.size(); ++k)
      if (const bpType* found = MatchTemplateParameter(*receiver, objectType, NameIdOf(parameters[k])))
        arguments.push_back(*found);
    if (arguments.size() != parameters.size()) {
      context.AddError("wrong number of template arguments", &node);
      return false;
    }
  }
  for (size_t k = arguments.size(); k < parameters.size(); ++k)
    arguments.push_back(bpType::Named(kClassKind, NameIdOf(parameters[k])));
  if (!context.callArguments.empty() && context.callArguments.back()) {
    const NodeList& given = *context.callArguments.back();
    for (size_t j = 0; j < method.parameters.size() && j < given.size(); ++j) {
      const NodePtr& declared = method.parameters[j];
      if (!declared || declared->kind != kParamNode || !given[j]) continue;
      const bpType& written = static_cast<const bpParam&>(*declared).type;
      for (bpType& entry : arguments)
        if (const bpType* found = MatchTemplateParameter(written, *given[j]->GetType(), entry.nameId)) entry = *found;
    }
  }
  for (size_t k = 0; k < parameters.size(); ++k)
    if (arguments[k].kind == kClassKind && arguments[k].nameId == NameIdOf(parameters[k]) && arguments[k].templateArgs.empty())
      arguments[k] = bpType::Named(kClassKind, kObjectName);
  node.templateArgs = arguments;
  ClassDef* owner = objectType.definition;
  if (!owner) {
    context.AddError("can't index field", &node);
    return false;
  }
  const std::string name = InstanceName(method, arguments);
  INode* instance = FindMember(owner, name);
  if (!instance) instance = &MakeInstance(method, *owner, name, arguments, context);
  return FinishMemberAccess(node, *instance, context);
}

bool ConvertToClosure(IndexNode& node, const bpType& methodType, bool methodReference, VariablesStack& context) {
  auto closure = MakeNode<FunctionNode>();
  closure->range = node.range;
  closure->isMethodReference = methodReference ? 1 : 0;
  auto capture = MakeNode<bpCapture>();
  capture->range = node.range;
  // A field of the receiver (a coroutine's hoisted variable) is reached through the receiver.
  const auto& object = static_cast<const VarNode&>(*node.object);
  const auto* field = object.member && object.member->kind == kIndexNode ? static_cast<const IndexNode*>(object.member.get()) : nullptr;
  const bool ofThis = field && field->object && field->object->kind == kVarNode &&
                      static_cast<const VarNode&>(*field->object).name == "this";
  capture->name = ofThis ? std::string("this") : object.name;
  capture->referenceMode = 2;
  capture->sourceIndex = -1;
  closure->captures.push_back(std::move(capture));
  auto call = MakeNode<FunctionCallNode>();
  call->range = node.range;
  call->callee = node.Clone({}, {});
  const std::vector<bpType>& types = methodType.templateArgs;
  // The closure's type is known from the method: its parameters and result.
  closure->type = bpType(kClosureKind);
  closure->returnType = types.empty() ? VoidType : types.back();
  closure->returnTypeKnown = 1;
  for (size_t i = 1; i + 1 < types.size(); ++i) closure->type.templateArgs.push_back(types[i]);
  closure->type.templateArgs.push_back(closure->returnType);
  for (size_t i = 1; i + 1 < types.size(); ++i) {
    const std::string name = "_arg" + std::to_string(i);
    auto parameter = MakeNode<bpParam>();
    parameter->range = node.range;
    parameter->type = types[i];
    parameter->name = name;
    closure->parameters.push_back(std::move(parameter));
    auto argument = MakeNode<VarNode>();
    argument->range = node.range;
    argument->name = name;
    call->arguments.push_back(std::move(argument));
  }
  if (!types.empty() && types.back().kind != kVoidKind) {
    auto result = MakeNode<ReturnNode>();
    result->range = node.range;
    result->value = std::move(call);
    closure->body = std::move(result);
  } else {
    closure->body = std::move(call);
  }
  node.lowered = std::move(closure);
  return node.lowered->TypeCheck(context);
}
