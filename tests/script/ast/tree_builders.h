// Small builders of syntax trees for the check tests.
#pragma once

#include "script/ast/definition_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testtrees {

// Makes syntax trees in a line or two each and runs the checker over a finished function. The node
// builders nest: literals go into returns, blocks or declarations, a block becomes the body of a
// function, and each builder moves its children into the new node. CheckFunction then resolves and
// checks that function in a context given by the caller, and StacksEmpty inspects the same context
// afterwards.
inline NodePtr Int(int32_t value) { return MakeNode<IntNode>(value); }

inline NodePtr Text(const std::string& text) {
  auto node = MakeNode<StringNode>();
  node->text = text;
  return node;
}

inline NodePtr Return(NodePtr value = nullptr, uint8_t isYield = 0) {
  auto node = MakeNode<ReturnNode>();
  node->value = std::move(value);
  node->isYield = isYield;
  return node;
}

template <class... Statements>
Owned<BlockNode> Block(Statements&&... statements) {
  // The fold over push_back runs from left to right, so the statements keep their written order;
  // with no arguments the block stays empty.
  auto block = MakeNode<BlockNode>();
  (block->statements.push_back(std::forward<Statements>(statements)), ...);
  return block;
}

/// A declaration; a null type declares "var".
inline Owned<VarDefNode> Local(const bpType* type, const std::string& name, NodePtr initializer = nullptr) {
  auto node = MakeNode<VarDefNode>();
  // The node gets its own copy of the type, so the caller may pass the address of a shared
  // constant such as IntType or of a short-lived value.
  if (type) node->type = std::make_unique<bpType>(*type);
  node->name = name;
  node->initializer = std::move(initializer);
  return node;
}

inline NodePtr Param(const bpType& type, const std::string& name) {
  auto node = MakeNode<bpParam>();
  node->type = type;
  node->name = name;
  return node;
}

inline Owned<FunctionDef> Function(const bpType& returnType, const std::string& name, NodePtr body = nullptr) {
  auto function = MakeNode<FunctionDef>();
  function->isVirtual = 0;
  function->name = name;
  function->returnType = returnType;
  function->body = std::move(body);
  return function;
}

/// Resolves and checks a function as a load does; the stacks must be empty afterwards.
inline std::vector<std::string> CheckFunction(FunctionDef& function, VariablesStack& context) {
  // The signature has to be resolved before the body is checked against it, and checkingBodies is
  // switched on between the two steps. It stays on when the function returns.
  function.ResolveSignature(context);
  context.checkingBodies = 1;
  function.TypeCheck(context);
  std::vector<std::string> messages;
  // Collects everything in the context's error list, so a context used for a second function also
  // returns the messages of the first.
  for (const CompileError& error : context.errors) messages.push_back(error.message);
  return messages;
}

// An entry left on one of these stacks means that a push during the check had no matching pop.
// CheckFunction does not look at this itself, so a test has to ask after it.
inline bool StacksEmpty(const VariablesStack& context) {
  return context.localScopes.empty() && context.parameterScopes.empty() && context.functionBoundaries.empty() &&
         context.expectedTypes.empty() && context.enclosingStatements.empty();
}

}  // namespace testtrees
