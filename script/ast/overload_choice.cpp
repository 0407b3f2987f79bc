// Overload sets: which member a call, a constructor or an expected type picks. The first
// member in the set's order that fits wins; there is no ranking.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/member_resolution.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

namespace {

FunctionDef* AsFunction(const NodePtr& member) {
  return member && member->kind == kFunctionDefNode ? static_cast<FunctionDef*>(member.get()) : nullptr;
}

const bpType* TypeOf(const NodePtr& node) { return node ? node->GetType() : nullptr; }

bool IsCountedKind(uint8_t kind) { return kind == kClassKind || kind == kArrayKind || kind == kClosureKind; }

/// Equal, or both counted and the argument's class derives from the parameter's.
bool AcceptsForCall(const bpType& parameter, const bpType* argument) {
  if (!argument) return false;
  if (TypesEqual(parameter, *argument)) return true;
  return IsCountedKind(parameter.kind) && IsCountedKind(argument->kind) && parameter.definition &&
         IsBaseOf(parameter, *argument);
}

bool ParametersAcceptForCall(const FunctionDef& function, const NodeList& arguments) {
  const std::vector<bpType>& parameters = function.functionType.templateArgs;
  size_t start = 0;
  if (!arguments.empty() && parameters.front().kind == kClassKind) {
    // The object's slot: any class will do, the method was found on it.
    const bpType* object = TypeOf(arguments[0]);
    if (!object || object->kind != kClassKind) return false;
    start = 1;
  }
  for (size_t i = start; i < arguments.size(); ++i)
    if (!AcceptsForCall(parameters[i], TypeOf(arguments[i]))) return false;
  return true;
}

/// The anonymous functions given for closure parameters declare as many parameters as those take.
bool ClosuresFit(const FunctionDef& function, const NodeList& arguments) {
  for (size_t i = 0; i < function.parameters.size() && i < arguments.size(); ++i) {
    const NodePtr& declared = function.parameters[i];
    if (!declared || declared->kind != kParamNode || !arguments[i] || arguments[i]->kind != kFunctionNode) continue;
    const bpType& type = static_cast<const bpParam&>(*declared).type;
    if (type.kind != kClosureKind) continue;
    if (static_cast<const FunctionNode&>(*arguments[i]).parameters.size() + 1 != type.templateArgs.size()) return false;
  }
  return true;
}

}  // namespace

FunctionDef* OverloadNode::FindExactMatch(const OverloadNode& set, const NodeList& arguments) {
  for (const NodePtr& member : set.overloads) {
    FunctionDef* function = AsFunction(member);
    if (!function) continue;
    const std::vector<bpType>& types = function->functionType.templateArgs;
    if (types.empty() || types.size() - 1 != arguments.size()) continue;
    bool matches = true;
    for (size_t i = 0; matches && i < arguments.size(); ++i) {
      const bpType* argument = TypeOf(arguments[i]);
      matches = (types[i].kind == kFloatKind && arguments[i] && arguments[i]->kind == kIntNode) ||
                (argument && TypesEqual(types[i], *argument));
    }
    if (matches) return function;
  }
  return nullptr;
}

FunctionDef* OverloadNode::MatchConstructor(const OverloadNode& set, const NodeList& arguments) {
  for (const NodePtr& member : set.overloads) {
    FunctionDef* function = AsFunction(member);
    if (!function) continue;
    const std::vector<bpType>& types = function->functionType.templateArgs;
    const size_t count = types.size();
    if (count == 0) continue;
    size_t skip = 0;
    const bpType& first = types.front();
    const int32_t ownerName = function->ownerClass ? function->ownerClass->nameId : -1;
    if (types.back().kind == kClassKind && TypesEqual(types.back(), first)) {
      skip = 1;
    } else if (first.IsInlineStruct() &&
               (first.nameId == ownerName || (first.kind == kStringKind && ownerName == kStringName))) {
      skip = count >= 2 ? 1 : 0;
    }
    if (count - 1 < skip || arguments.size() != count - 1 - skip) continue;
    bool accepted = true;
    for (size_t j = 0; accepted && j < arguments.size(); ++j)
      accepted = AcceptsDerivedNode(types[j + skip], arguments[j].get());
    if (accepted) return function;
  }
  return nullptr;
}

FunctionDef* OverloadNode::FindByType(const OverloadNode& set, const bpType& type) {
  for (const NodePtr& member : set.overloads)
    if (FunctionDef* function = AsFunction(member); function && TypesEqual(function->functionType, type)) return function;
  return nullptr;
}

FunctionDef* OverloadNode::FindOverride(const OverloadNode& set, const bpType& type) {
  for (const NodePtr& member : set.overloads)
    if (FunctionDef* function = AsFunction(member); function && SameSignatureIgnoringThis(function->functionType, type))
      return function;
  return nullptr;
}

FunctionDef* OverloadNode::FindForCall(const OverloadNode& set, const NodeList& arguments) {
  for (const NodePtr& member : set.overloads) {
    FunctionDef* function = AsFunction(member);
    if (function && function->functionType.templateArgs.size() == arguments.size() + 1 &&
        ParametersAcceptForCall(*function, arguments))
      return function;
  }
  for (const NodePtr& member : set.overloads) {
    FunctionDef* function = AsFunction(member);
    if (!function || function->templateParameters.empty()) continue;
    if (function->functionType.templateArgs.size() != arguments.size() + 1) continue;
    if (arguments.empty() || ClosuresFit(*function, arguments)) return function;
  }
  return nullptr;
}

bool OverloadNode::TypeCheck(VariablesStack& context) {
  if (context.callArguments.empty() || !context.callArguments.back()) {
    context.AddError("could not decide overloaded function", this);
    return false;
  }
  FunctionDef* function = FindExactMatch(*this, *context.callArguments.back());
  if (!function) {
    context.AddError("no overloaded function matches arguments", this);
    return false;
  }
  type = function->functionType;
  type.Resolve(context, this);
  chosen = function;
  return true;
}

NodePtr OverloadNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = MakeNode<OverloadNode>();
  for (const NodePtr& member : overloads)
    if (member)
      if (NodePtr copied = member->Clone(names, types)) copy->overloads.push_back(std::move(copied));
  return copy;
}

void OverloadNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& member : overloads)
    if (member) member->Visit(this, callable);
}

bool ChooseOverload(IndexNode& node, OverloadNode& set, const bpType& objectType, VariablesStack& context) {
  FunctionDef* chosen = nullptr;
  if (!context.callArguments.empty() && context.callArguments.back()) {
    chosen = OverloadNode::FindForCall(set, *context.callArguments.back());
  } else if (!context.expectedType) {
    node.resolved = &set;
    context.AddError("could not decide overloaded function", &node);
    return false;
  } else if (context.expectedType->kind == kClosureKind && node.object->kind == kVarNode) {
    bpType method = *context.expectedType;
    method.kind = kMemFuncPtrKind;
    method.templateArgs.insert(method.templateArgs.begin(), objectType);
    if (FunctionDef* match = OverloadNode::FindByType(set, method))
      return ConvertToClosure(node, match->functionType, false, context);
  } else {
    chosen = OverloadNode::FindByType(set, *context.expectedType);
  }
  if (!chosen) {
    node.resolved = &set;
    context.AddError("no overloaded function matches arguments", &node);
    return false;
  }
  if (node.wantRef) context.AddError("can't ref function", &node);
  if (!chosen->templateParameters.empty()) return UseGenericMethod(node, *chosen, objectType, context);
  node.valueType = chosen->functionType;
  node.valueType.Resolve(context, &node);
  node.resolved = chosen;
  return true;
}
