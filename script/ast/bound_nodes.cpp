/*
 * Follows the links that checking leaves in nodes: BoundFunction takes one step from an overload
 * set to its chosen entry, while Unwrapped walks name nodes until one has no member.
 */
#include "script/ast/bound_nodes.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"

FunctionDef* BoundFunction(INode* node) {
  if (node && node->kind == kOverloadNode) node = static_cast<OverloadNode&>(*node).chosen;
  return node && node->kind == kFunctionDefNode ? static_cast<FunctionDef*>(node) : nullptr;
}

INode* Unwrapped(INode* node) {
  while (node && node->kind == kVarNode && static_cast<VarNode&>(*node).member) node = static_cast<VarNode&>(*node).member.get();
  return node;
}
