// Prints the binding of every name, member access and call after a check of the stream.
#include "script/ast/tools/oxtree_names.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

std::string TypeText(const bpType* type) { return type ? type->ToString() : std::string("none"); }

std::string AccessBinding(const IndexNode& access) {
  if (access.lowered) {
    std::string text = "closure (";
    const auto& closure = static_cast<const FunctionNode&>(*access.lowered);
    for (size_t i = 0; i < closure.parameters.size(); ++i)
      text.append(i ? ", " : "").append(closure.parameters[i] ? closure.parameters[i]->ToString(0) : std::string());
    return text.append(")");
  }
  const INode* resolved = access.resolved;
  const std::string type = TypeText(access.GetType());
  if (!resolved) return "unresolved";
  switch (resolved->kind) {
    case kVariableDefNode:
      return std::string(static_cast<const VariableDef&>(*resolved).isStatic ? "static field " : "field ") + type;
    case kFieldDefNode:
      return std::string(static_cast<const FieldDef&>(*resolved).isStatic ? "static property " : "property ") + type;
    case kFunctionDefNode: {
      const auto& function = static_cast<const FunctionDef&>(*resolved);
      std::string text = (access.getter ? "indexer " : "method ") + function.name;
      if (!access.templateArgs.empty()) {
        text += "<";
        for (size_t i = 0; i < access.templateArgs.size(); ++i) text.append(i ? "," : "").append(access.templateArgs[i].ToString());
        text += ">";
      }
      return text + " " + type;
    }
    case kIFunctionDefNode: return "interface method " + type;
    case kClassDefNode: return "array " + type;
    case kIntNode: return "enum entry " + type;
    case kOverloadNode: return "overloads";
    default: return "other " + type;
  }
}

/// Which table a class named in an expression came from.
const char* TableOf(const ClassDef* definition, const VariablesStack& context) {
  const std::string& name = definition->Name();
  if (auto* local = context.localClasses.Find(name); local && local->value == definition) return "local";
  if (auto* library = LibraryClasses().Find(name); library && library->value == definition) return "library";
  if (auto* game = GameClasses().Find(name); game && game->value == definition) return "game";
  return "basic";
}

std::string NameBinding(const VarNode& name, const VariablesStack& context) {
  if (name.member) return "member " + name.member->ToString(0) + ": " + AccessBinding(static_cast<const IndexNode&>(*name.member));
  if (name.localVariable) return "local " + TypeText(name.GetType());
  if (name.typeClass) return "type " + TypeNameById(name.type.nameId) + " " + TableOf(name.typeClass, context);
  if (name.enumDef) return "enum " + TypeNameById(name.type.nameId);
  if (name.globalAddress || name.suspends) return "global " + TypeText(&name.type);
  if (name.type.kind != kVoidKind)
    return "parameter " + std::to_string(name.parameterIndex) + " " + TypeText(&name.type) + (name.dereferences ? " through ref" : "");
  return "unresolved";
}

std::string CallBinding(const FunctionCallNode& call) {
  if (call.constructorCall) return "new " + TypeText(call.GetType());
  if (call.functionType.kind == kVoidKind) return "unresolved";
  std::string text = "call " + call.functionType.ToString();
  if (call.writtenCallee) text += " for " + call.writtenCallee->ToString(0);
  return text;
}

void AppendBindings(INode& record, const VariablesStack& context, std::string& out) {
  record.Visit(nullptr, [&](INode*, INode* node) {
    std::string binding;
    if (node->kind == kVarNode) binding = NameBinding(static_cast<const VarNode&>(*node), context);
    else if (node->kind == kIndexNode) binding = AccessBinding(static_cast<const IndexNode&>(*node));
    else if (node->kind == kFunctionCallNode) binding = CallBinding(static_cast<const FunctionCallNode&>(*node));
    else return;
    out += std::to_string(node->range.firstToken) + " " + node->ToString(0) + " -> " + binding + "\n";
  });
}

}  // namespace

bool DumpResolvedNames(TreeStream& stream, std::string& out, std::string& error) {
  StreamCheckHooks hooks;
  hooks.inspect = [&](VariablesStack& context) {
    for (NodePtr& record : stream.records)
      if (record) AppendBindings(*record, context, out);
  };
  std::string report;
  const bool closed = CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks);
  out += report;
  return closed;
}
