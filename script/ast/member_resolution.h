// The steps of member resolution that member access, overload choice, generic methods and
// calls share (internal to script/ast).
#pragma once

#include "script/ast/node.h"

#include <cstdint>

class FunctionDef;
class IndexNode;
class OverloadNode;

/// A node list that only views its nodes: what a call hands to the overload choice and the
/// argument check, which take lists.
struct BorrowedNodes {
  BorrowedNodes() = default;
  BorrowedNodes(const BorrowedNodes&) = delete;
  BorrowedNodes& operator=(const BorrowedNodes&) = delete;
  ~BorrowedNodes() {
    for (NodePtr& node : list) static_cast<void>(node.release());
  }
  void Add(INode* node) { list.emplace_back(node); }
  NodeList list;
};

/// The access once its object and selector are checked.
bool CheckAccessOfChecked(IndexNode& node, VariablesStack& context);
bool CheckIndexAccess(IndexNode& node, const bpType& objectType, VariablesStack& context);
bool CheckMemberAccess(IndexNode& node, const bpType& objectType, VariablesStack& context);
/// Fields, properties, methods and generic instances once the member is settled.
bool FinishMemberAccess(IndexNode& node, INode& member, VariablesStack& context);
/// An indexer access as an assignment target: the matching "Newindex".
bool AssignThroughNewindex(IndexNode& node, bpType objectType, VariablesStack& context, bool quiet);
/// An overload set: chosen for the call being checked, or by the expected type.
bool ChooseOverload(IndexNode& node, OverloadNode& set, const bpType& objectType, VariablesStack& context);
/// A generic method: its template arguments completed and inferred, its instance made once.
bool UseGenericMethod(IndexNode& node, FunctionDef& method, const bpType& objectType, VariablesStack& context);
/// The access replaced by a closure calling the method on the captured object.
bool ConvertToClosure(IndexNode& node, const bpType& methodType, bool methodReference, VariablesStack& context);
/// Walks the declared and actual types side by side: the actual type standing where the
/// declared one names the template parameter (a class type of that name id); none without one.
const bpType* MatchTemplateParameter(const bpType& declared, const bpType& actual, uint16_t parameterName);
