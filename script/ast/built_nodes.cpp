// Built member accesses and name references.
#include "script/ast/built_nodes.h"

#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/variable_nodes.h"

NodePtr NameReference(const std::string& name, const SourceRange& range) {
  auto reference = MakeNode<VarNode>();
  reference->range = range;
  reference->name = name;
  return reference;
}

NodePtr MemberOf(NodePtr object, const std::string& member, const SourceRange& range) {
  auto access = MakeNode<IndexNode>();
  access->range = range;
  access->isMemberAccess = 1;
  access->object = std::move(object);
  auto selector = MakeNode<StringNode>();
  selector->range = range;
  selector->text = member;
  access->selector = std::move(selector);
  return access;
}

NodePtr MemberAccess(const std::string& object, const std::string& member, const SourceRange& range) {
  return MemberOf(NameReference(object, range), member, range);
}
