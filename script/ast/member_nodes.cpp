// Fields, properties and interface methods as members of a class: copies for generic
// instances, their source text and the function type of an interface method.
#include "script/ast/definition_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_resolve.h"

namespace {

// The sign is tested before the cast: a negative indentation converted to size_t would ask for a
// huge string, so zero and below give an empty margin.
std::string Margin(int indentation) { return std::string(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' '); }

// Gives one of three texts: nothing for a missing accessor, " get;" for an accessor without a
// body, or the word with its braces. The body is printed two spaces deeper than the closing brace,
// which lines up with the given indentation.
std::string AccessorText(const char* word, const NodePtr& accessor, int indentation) {
  if (!accessor) return "";
  // The kind is compared before the downcast, so an accessor that is not a FunctionDef counts as
  // having no body and is printed in the short form.
  const INode* body = accessor->kind == kFunctionDefNode ? static_cast<const FunctionDef&>(*accessor).body.get() : nullptr;
  if (!body) return std::string(" ") + word + ";";
  return std::string(" ") + word + " {\n" + body->ToString(indentation + 2) + Margin(indentation) + "}";
}

}  // namespace

NodePtr VariableDef::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<VariableDef>(*this);
  // A null type means the variable was declared without one, and the copy must keep it null:
  // ToString prints "var" in that case.
  if (type) copy->type = std::make_unique<bpType>(SubstituteType(*type, names, types));
  copy->name = name;
  copy->initializer = CloneChild(initializer, names, types);
  copy->isStatic = isStatic;
  copy->inImplicitConstructor = inImplicitConstructor;
  copy->isGenerated = isGenerated;
  copy->referenceMode = referenceMode;
  return copy;
}

// The modifiers come in a fixed order before the type. A static variable a with referenceMode 2,
// no type and no initializer gives "static weak var a;" and a line break.
std::string VariableDef::ToString(int indentation) const {
  std::string text;
  if (isStatic) text += "static ";
  if (inImplicitConstructor) text += "outlet ";
  if (referenceMode == 1) text += "unowned ";
  if (referenceMode == 2) text += "weak ";
  text += (type ? type->ToString() : std::string("var")) + " " + name;
  if (initializer) text += " = " + initializer->ToString(indentation);
  return text + ";\n";
}

void VariableDef::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (initializer) initializer->Visit(this, callable);
}

NodePtr FieldDef::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<FieldDef>(*this);
  copy->type = SubstituteType(type, names, types);
  copy->name = name;
  copy->getter = CloneChild(getter, names, types);
  copy->setter = CloneChild(setter, names, types);
  copy->defaultValue = CloneChild(defaultValue, names, types);
  copy->hasThis = hasThis;
  copy->isVirtual = isVirtual;
  copy->isOverride = isOverride;
  copy->isStatic = isStatic;
  copy->isAutoProperty = isAutoProperty;
  copy->isReadOnly = isReadOnly;
  return copy;
}

// The accessor texts carry their own leading space, so type T, name x and a bodiless getter alone
// give "T x { get; }". A semicolon follows the closing brace only when there is a default value.
std::string FieldDef::ToString(int indentation) const {
  std::string text;
  if (isVirtual) text += "virtual ";
  if (isOverride) text += "override ";
  if (isStatic) text += "static ";
  text += type.ToString() + " " + name + " {" + AccessorText("get", getter, indentation);
  text += AccessorText("set", setter, indentation) + " }";
  if (defaultValue) text += " = " + defaultValue->ToString(indentation) + ";";
  return text + "\n";
}

// This body does not set functionType; ResolveType builds it from the substituted parameter and
// return types.
NodePtr IFunctionDef::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<IFunctionDef>(*this);
  copy->name = name;
  for (const NodePtr& parameter : parameters) copy->parameters.push_back(CloneChild(parameter, names, types));
  copy->returnType = SubstituteType(returnType, names, types);
  return copy;
}

std::string IFunctionDef::ToString(int indentation) const {
  std::string text = returnType.ToString() + " " + name + "(";
  // Stays true while the receiver is skipped, so no comma precedes the first written parameter:
  // (this, a, b) prints as (a, b). Once something has been printed, a parameter named "this" is
  // printed like the others.
  bool first = true;
  for (const NodePtr& parameter : parameters) {
    if (!parameter) continue;
    // The receiver is the interface's own: the declaration does not write it.
    if (first && parameter->kind == kParamNode && static_cast<const bpParam&>(*parameter).name == "this") continue;
    if (!first) text += ", ";
    text += parameter->ToString(indentation);
    first = false;
  }
  return text + ");\n";
}

void IFunctionDef::ResolveType(VariablesStack& context) {
  // Starting from a fresh type clears the argument list, so resolving the same node twice does not
  // append its parameters a second time.
  functionType = bpType(kMemFuncPtrKind);
  for (NodePtr& node : parameters) {
    if (!node || node->kind != kParamNode) continue;
    auto& parameter = static_cast<bpParam&>(*node);
    // Resolved before it is pushed, because the signature takes the parameter's type as it stands
    // at that moment.
    parameter.type.Resolve(context, this);
    functionType.templateArgs.push_back(parameter.type);
  }
  returnType.Resolve(context, this);
  // The return type must be the last argument, as nothing else marks it off from the parameters.
  // The receiver is included: parameters this of type A and n of type B with return type C give A,
  // B, C.
  functionType.templateArgs.push_back(returnType);
}
