// Helpers of the node copies (internal to script/ast).
#pragma once

#include "script/ast/node.h"

#include <string>
#include <vector>

/// A new node of the class with the range of the node it copies.
template <class T>
Owned<T> CopyOf(const INode& node) {
  Owned<T> copy = MakeNode<T>();
  copy->range = node.range;
  return copy;
}

/// The child's copy, or none for an absent child.
inline NodePtr CloneChild(const NodePtr& child, const std::vector<std::string>& names,
                          const std::vector<bpType>& types) {
  return child ? child->Clone(names, types) : nullptr;
}
