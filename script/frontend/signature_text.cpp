/*
 * Turns syntax nodes into the one-line signatures shown for a call and into the first line of a
 * method stub. SignatureText finds the function or overload set behind a call or construction, and
 * SignatureLine then writes each function as return type, prefix and parameters. StubSignature
 * builds its line from the same return type and parameter helpers, so both texts agree in form. A
 * call whose callee leads to no known function falls back to the text of the callee's type. The
 * nodes are only read, and no state is kept between calls.
 */
#include "script/frontend/signature_text.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"

namespace {

// Pointers into the node they were taken from, valid only as long as it is. They are set all
// together or, for a node of another kind, not at all, so testing one of them is enough.
struct FunctionParts {
  const NodeList* parameters = nullptr;
  const bpType* signature = nullptr;
  const bpType* returnType = nullptr;
};

FunctionParts PartsOf(const INode& function) {
  if (function.kind == kFunctionDefNode) {
    const auto& defined = static_cast<const FunctionDef&>(function);
    return {&defined.parameters, &defined.functionType, &defined.returnType};
  }
  if (function.kind == kIFunctionDefNode) {
    const auto& declared = static_cast<const IFunctionDef&>(function);
    return {&declared.parameters, &declared.functionType, &declared.returnType};
  }
  return {};
}

std::string TypeText(const INode* node) {
  const bpType* type = node ? node->GetType() : nullptr;
  return type ? type->ToString() : std::string();
}

/// A receiver the tree creator put first (constructors have one), which no caller writes.
bool HasReceiver(const INode& function) {
  if (function.kind != kFunctionDefNode) return false;
  const NodeList& parameters = static_cast<const FunctionDef&>(function).parameters;
  return !parameters.empty() && parameters.front() && parameters.front()->kind == kParamNode &&
         static_cast<const bpParam&>(*parameters.front()).name == "this";
}

/// The return type, a space, the prefix, the parameters and ")".
std::string SignatureLine(const INode& function, const std::string& prefix, bool fromFirst) {
  std::string line = ReturnTypeText(function) + " " + prefix;
  // fromFirst asks for the full list, but a leading "this" is still dropped. With fromFirst false
  // the first parameter is left out whatever its name.
  AppendParameterList(line, function, fromFirst && !HasReceiver(function));
  return line + ")";
}

std::string OverloadLines(const NodeList& functions, const std::string& prefix, bool fromFirst) {
  std::string text;
  for (const NodePtr& function : functions) {
    if (!function) continue;
    if (!text.empty()) text += "\n";
    text += SignatureLine(*function, prefix, fromFirst);
  }
  return text;
}

const OverloadNode* ConstructorsOf(const bpType& type) {
  const INode* set = type.definition ? type.definition->constructors.get() : nullptr;
  return set && set->kind == kOverloadNode ? static_cast<const OverloadNode*>(set) : nullptr;
}

std::string MemberCallText(const IndexNode& access, const std::string& calleeType) {
  const bpType* objectType = access.object ? access.object->GetType() : nullptr;
  if (!objectType) return calleeType;
  // When the object is a type rather than a value, the first parameter is one the caller writes,
  // so it is listed; for a value it is the receiver and is hidden.
  const bool throughType = objectType->kind == kTypeValueKind;
  const bool named = objectType->kind == kClassKind || objectType->kind == kStructKind || throughType;
  const INode* selector = access.selector.get();
  // Only a selector that is a string node names a member; any other one shows the callee's type
  // instead.
  if (!selector || selector->kind != kStringNode) return calleeType;
  const std::string prefix = (named ? TypeNameById(objectType->nameId) : objectType->ToString()) + "." +
                             static_cast<const StringNode&>(*selector).text + "(";
  const INode* member = access.resolved;
  if (member && member->kind == kFunctionDefNode) return SignatureLine(*member, prefix, throughType);
  if (member && member->kind == kOverloadNode)
    return OverloadLines(static_cast<const OverloadNode&>(*member).overloads, prefix, throughType);
  // Without a resolved function the text ends at the open parenthesis, as in "Name.member(".
  return prefix;
}

}  // namespace

std::string ReturnTypeText(const INode& function) {
  const FunctionParts parts = PartsOf(function);
  if (!parts.signature) return {};
  // The signature holds the parameter types followed by the return type, so the last entry is
  // taken; the node's own return type serves only when the signature has no entries.
  if (!parts.signature->templateArgs.empty()) return parts.signature->templateArgs.back().ToString();
  return parts.returnType->ToString();
}

void AppendParameterList(std::string& text, const INode& function, bool fromFirst) {
  const FunctionParts parts = PartsOf(function);
  if (!parts.parameters) return;
  const size_t first = fromFirst ? 0 : 1;
  bool appended = false;
  if (!parts.parameters->empty()) {
    for (size_t n = first; n < parts.parameters->size(); ++n) {
      const INode* each = (*parts.parameters)[n].get();
      if (!each || each->kind != kParamNode) continue;
      const auto& parameter = static_cast<const bpParam&>(*each);
      // The comma depends on what has been written, not on n, since the loop may start at 1 and
      // skips entries that are not parameter nodes.
      if (appended) text += ", ";
      text += parameter.type.ToString() + " " + parameter.name;
      appended = true;
    }
    // Once there are parameter nodes the signature's types are not consulted, even if only the
    // receiver was there and nothing was appended.
    return;
  }
  const std::vector<bpType>& types = parts.signature->templateArgs;
  // Stops before the last type, which is the return type; n + 1 keeps an empty list from wrapping
  // below zero. Names keep the index in the signature, so the types C, X, R without the receiver
  // give "X a1".
  for (size_t n = first; n + 1 < types.size(); ++n) {
    if (appended) text += ", ";
    text += types[n].ToString() + " a" + std::to_string(n);
    appended = true;
  }
}

std::string StubSignature(const INode& method) {
  const bool overriding = method.kind == kFunctionDefNode;
  if (!overriding && method.kind != kIFunctionDefNode) return {};
  const std::string& name = overriding ? static_cast<const FunctionDef&>(method).name
                                       : static_cast<const IFunctionDef&>(method).name;
  std::string line = std::string(overriding ? "override " : "") + ReturnTypeText(method) + " " + name + "(";
  AppendParameterList(line, method, false);
  return line + ")";
}

std::string SignatureText(const INode& node) {
  if (node.kind == kNewNode) {
    const auto& creation = static_cast<const NewNode&>(node);
    const OverloadNode* constructors = ConstructorsOf(creation.type);
    // A type without a constructor set is shown by its name alone.
    if (!constructors) return creation.type.ToString();
    return OverloadLines(constructors->overloads, "new " + TypeNameById(creation.type.nameId) + "(", true);
  }
  if (node.kind != kFunctionCallNode) return {};
  const INode* callee = static_cast<const FunctionCallNode&>(node).callee.get();
  const std::string calleeType = TypeText(callee);
  // This also covers a missing callee, because TypeText returns an empty string for null. Past
  // this line both callee and its type are known to be non-null, and the code below uses them
  // unchecked.
  if (calleeType.empty()) return {};
  if (callee->kind == kVarNode) {
    const bpType* type = callee->GetType();
    // Calling a name that stands for a type constructs it, so its constructors are listed in the
    // same "new" form as for a new expression. Without a constructor set the callee's type is
    // shown.
    const OverloadNode* constructors = type->kind == kTypeValueKind ? ConstructorsOf(*type) : nullptr;
    if (constructors) return OverloadLines(constructors->overloads, "new " + type->ToString() + "(", true);
  }
  if (callee->kind == kIndexNode) return MemberCallText(static_cast<const IndexNode&>(*callee), calleeType);
  return calleeType;
}
