// The member table of a class: its base chain's members and its own, with the clash rules.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

void AddUnique(OverloadNode& set, FunctionDef& function) {
  auto same = [&function](const NodePtr& member) { return member.get() == &function; };
  if (std::find_if(set.overloads.begin(), set.overloads.end(), same) != set.overloads.end()) return;
  set.overloads.insert(set.overloads.begin(), NodePtr(&function));
}

void DeclareMethod(ClassDef& owner, FunctionDef& method, VariablesStack& context,
                   TIndexedNameTable<INode*>& table) {
  INode*& entry = table[method.name];
  if (!entry) {
    entry = &method;
    return;
  }
  if (entry->kind == kOverloadNode) {
    AddUnique(static_cast<OverloadNode&>(*entry), method);
    return;
  }
  // A hook an abstract base declares is implemented by the method of its signature.
  if (entry->kind == kIFunctionDefNode &&
      SameSignatureIgnoringThis(static_cast<IFunctionDef&>(*entry).functionType, method.functionType)) {
    entry = &method;
    return;
  }
  if (entry->kind != kFunctionDefNode) {
    context.AddError(FormatNameMessage("Name %s is already taken", method.name), &method);
    return;
  }
  auto& existing = static_cast<FunctionDef&>(*entry);
  if (TypesEqual(existing.functionType, method.functionType)) {
    context.AddError(FormatNameMessage("%s already exists with these parameters", method.name), &method);
  } else if (SameParameters(existing.functionType, method.functionType)) {
    context.AddError(FormatNameMessage("%s cannot be only different by return type", method.name), &method);
  } else if (SameSignatureIgnoringThis(existing.functionType, method.functionType)) {
    entry = &method;  // hides or overrides the base's method
  } else {
    auto set = MakeNode<OverloadNode>();
    set->overloads.push_back(NodePtr(&existing));
    set->overloads.insert(set->overloads.begin(), NodePtr(&method));
    entry = set.get();
    owner.overloadSets.push_back(std::move(set));
  }
}

namespace {

void DeclareProperty(FieldDef& property, VariablesStack& context, TIndexedNameTable<INode*>& table) {
  INode*& entry = table[property.name];
  if (entry && entry->kind == kFieldDefNode) {
    const auto& existing = static_cast<const FieldDef&>(*entry);
    if (!TypesEqual(existing.type, property.type))
      context.AddError(FormatNameMessage("Can't override field %s, different types", property.name), &property);
    else if (!existing.isVirtual)
      context.AddError(FormatNameMessage("Can't override field %s, is not virtual", property.name), &property);
    else if (!property.isOverride)
      context.AddError(FormatNameMessage("Field %s must have override specifier", property.name), &property);
  } else if (entry) {
    context.AddError(FormatNameMessage("Name %s is already taken", property.name), &property);
  }
  entry = &property;
}

}  // namespace

void ClassDef::DeclareMembers(VariablesStack& context, TIndexedNameTable<INode*>& table) {
  // A cut base cycle leaves no cycle, but a chain is walked by count all the same.
  std::vector<ClassDef*> chain;
  for (ClassDef* each = this; each && chain.size() <= static_cast<size_t>(kMaxBaseDepth); each = each->baseClass)
    chain.push_back(each);
  for (size_t i = chain.size(); i-- > 0;) {
    ClassDef& level = *chain[i];
    for (NodePtr& node : level.methods)
      if (node && node->kind == kFunctionDefNode) DeclareMethod(*this, static_cast<FunctionDef&>(*node), context, table);
    for (NodePtr& node : level.fields) {
      if (!node || node->kind != kVariableDefNode) continue;
      auto& field = static_cast<VariableDef&>(*node);
      INode*& entry = table[field.name];
      if (entry) context.AddError(FormatNameMessage("Name %s is already taken", field.name), &field);
      entry = &field;
    }
    for (NodePtr& node : level.properties)
      if (node && node->kind == kFieldDefNode) DeclareProperty(static_cast<FieldDef&>(*node), context, table);
    for (NodePtr& node : level.interfaceMethods)
      if (node && node->kind == kIFunctionDefNode) table[static_cast<IFunctionDef&>(*node).name] = node.get();
  }
}
