// The declarators of a variable declaration, which fields and local variables share
// (internal to the tree creator).
#pragma once

#include "script/frontend/treecreator.h"

#include <memory>
#include <string>
#include <vector>

struct TDeclarator {
  std::string name;
  std::unique_ptr<bpType> type;  ///< none for "var"
  NodePtr initializer;           ///< the expression, a NewNode for name(arguments), or none
  int32_t ownership = 0;         ///< 0 strong, 1 unowned, 2 weak
};

/// One entry per declarator in source order. Locals build each initializer before its type,
/// fields after it.
std::vector<TDeclarator> DeclaratorsOf(OrvexTreeCreator& creator, OrvexParser::VariableContext* variable,
                                       bool initializerFirst);

/// A field (VariableDef) or local (VarDefNode) of a declarator, ranged by its whole declaration.
template <class Node>
Owned<Node> DeclaredNode(TDeclarator& declarator, SourceRange declaration) {
  auto node = MakeNode<Node>();
  node->range = declaration;
  node->type = std::move(declarator.type);
  node->name = std::move(declarator.name);
  node->initializer = std::move(declarator.initializer);
  node->referenceMode = declarator.ownership;
  return node;
}
