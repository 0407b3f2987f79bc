// Built member accesses, name references, parameters and members.
#include "script/ast/built_nodes.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/variable_nodes.h"

#include <algorithm>

// The node carries only the name; what it stands for is found when the node is checked.
NodePtr NameReference(const std::string& name, const SourceRange& range) {
  auto reference = MakeNode<VarNode>();
  reference->range = range;
  reference->name = name;
  return reference;
}

// Takes over the object node. The member name becomes a string selector, and isMemberAccess is
// what tells object.member from indexing with a string; method calls are recognised by both.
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

NodePtr BuiltParameter(const bpType& type, const std::string& name, const SourceRange& range) {
  auto parameter = MakeNode<bpParam>();
  parameter->range = range;
  parameter->type = type;
  parameter->name = name;
  return parameter;
}

// The function only points back at its class. Putting it among the class's members is left to the
// caller, who owns the result.
Owned<FunctionDef> BuiltMember(ClassDef& owner, int32_t functionKind, const SourceRange& range) {
  auto function = MakeNode<FunctionDef>();
  function->range = range;
  function->functionKind = functionKind;
  function->isVirtual = 0;
  function->ownerClass = &owner;
  return function;
}

bpType ClassTypeOf(const ClassDef& definition) {
  // A class without a name may have a negative id; clamping comes before the cast, which would
  // turn -1 into 65535. The type's definition pointer stays null here.
  return bpType::Named(kClassKind, static_cast<uint16_t>(std::max(0, definition.nameId)));
}
