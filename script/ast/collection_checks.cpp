// Array and map literals and ranges: their types, checks, copies and walks.
#include "script/ast/expression_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

#include <optional>

namespace {

NodeList CloneAll(const NodeList& nodes, const std::vector<std::string>& names, const std::vector<bpType>& types) {
  NodeList copies;
  for (const NodePtr& node : nodes) copies.push_back(CloneChild(node, names, types));
  return copies;
}

void VisitAll(NodeList& nodes, INode* parent, const std::function<void(INode*, INode*)>& callable) {
  for (NodePtr& node : nodes)
    if (node) node->Visit(parent, callable);
}

const bpType* TypeOrVoid(const INode& node) { return node.GetType() ? node.GetType() : &VoidType; }

}  // namespace

bool ArrayConstructor::TypeCheck(VariablesStack& context) {
  const bpType* expected = context.expectedType;
  const bpType* wanted =
      expected && expected->kind == kArrayKind && expected->templateArgs.size() == 1 ? &expected->templateArgs[0] : nullptr;
  auto finish = [&] {
    arrayType = bpType(kArrayKind, elementType);
    arrayType.Resolve(context, this);
    return true;
  };
  INode* first = nullptr;
  for (NodePtr& element : elements)
    if (element && !first) first = element.get();
  if (!first) {
    if (wanted) {
      elementType = *wanted;
      return finish();
    }
    context.AddError("can't infer type of empty array", this);
    return false;
  }
  std::optional<ExpectedTypeScope> fromContext;
  if (wanted) fromContext.emplace(context, wanted);
  if (!first->TypeCheck(context)) return false;
  elementType = first->GetType() ? *first->GetType() : bpType();
  {
    ExpectedTypeScope fromFirst(context, &elementType);
    for (NodePtr& element : elements)
      if (element && !element->TypeCheck(context)) return false;
  }
  for (NodePtr& element : elements)
    if (element) CheckConversion(context, &elementType, TypeOrVoid(*element), element.get(), false);
  return finish();
}

NodePtr ArrayConstructor::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<ArrayConstructor>(*this);
  copy->elements = CloneAll(elements, names, types);
  return copy;
}

void ArrayConstructor::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  VisitAll(elements, this, callable);
}

bool MapConstructor::TypeCheck(VariablesStack& context) {
  const bpType* expected = context.expectedType;
  const bool wanted = expected && expected->kind == kClassKind && expected->nameId == kMapName &&
                      expected->templateArgs.size() == 2;
  auto build = [&] {
    mapType = bpType::Named(kClassKind, kMapName);
    mapType.templateArgs = {keyType, valueType};
    return mapType.Resolve(context, this) && mapType.definition;
  };
  if (keys.empty()) {
    if (!wanted) {
      context.AddError("can't infer type of empty map", this);
      return false;
    }
    keyType = expected->templateArgs[0];
    valueType = expected->templateArgs[1];
    return build();
  }
  {
    ExpectedTypeScope none(context, nullptr);
    for (NodeList* list : {&keys, &values})
      for (NodePtr& node : *list)
        if (node && !node->TypeCheck(context)) return false;
  }
  if (wanted) {
    keyType = expected->templateArgs[0];
    valueType = expected->templateArgs[1];
  } else {
    if (keys[0] && keys[0]->GetType()) keyType = *keys[0]->GetType();
    if (!values.empty() && values[0] && values[0]->GetType()) valueType = *values[0]->GetType();
  }
  if (!build()) return false;
  for (NodePtr& key : keys)
    if (key) CheckConversion(context, &keyType, TypeOrVoid(*key), key.get(), false);
  for (NodePtr& value : values)
    if (value) CheckConversion(context, &valueType, TypeOrVoid(*value), value.get(), false);
  return true;
}

NodePtr MapConstructor::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<MapConstructor>(*this);
  copy->keys = CloneAll(keys, names, types);
  copy->values = CloneAll(values, names, types);
  return copy;
}

void MapConstructor::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  VisitAll(keys, this, callable);
  VisitAll(values, this, callable);
}

bool RangeNode::TypeCheck(VariablesStack& context) {
  {
    ExpectedTypeScope bounds(context, &IntType);
    if (to) to->TypeCheck(context);
    if (from) from->TypeCheck(context);
  }
  if (from) CheckConversion(context, &IntType, TypeOrVoid(*from), from.get(), false);
  if (to) CheckConversion(context, &IntType, TypeOrVoid(*to), to.get(), false);
  rangeType = bpType(kRangeKind);
  rangeType.Resolve(context, this);
  return true;
}

NodePtr RangeNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<RangeNode>(*this);
  copy->operatorKind = operatorKind;
  copy->to = CloneChild(to, names, types);
  copy->from = CloneChild(from, names, types);
  return copy;
}

void RangeNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (to) to->Visit(this, callable);
  if (from) from->Visit(this, callable);
}
