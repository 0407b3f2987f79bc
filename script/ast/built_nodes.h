// Nodes that the checks build in place of what a program leaves implicit.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>

class ClassDef;
class FunctionDef;

/// A VarNode naming the variable.
NodePtr NameReference(const std::string& name, const SourceRange& range = {});
/// object.member on any object node, over the range.
NodePtr MemberOf(NodePtr object, const std::string& member, const SourceRange& range);
/// object.member: an IndexNode of a VarNode and a StringNode holding the member's name.
NodePtr MemberAccess(const std::string& object, const std::string& member, const SourceRange& range);
/// A parameter of that type and name.
NodePtr BuiltParameter(const bpType& type, const std::string& name, const SourceRange& range = {});
/// A function of the class, not virtual, of that function kind.
Owned<FunctionDef> BuiltMember(ClassDef& owner, int32_t functionKind, const SourceRange& range = {});
/// The class's own type, by its name id (0 while it has none).
bpType ClassTypeOf(const ClassDef& definition);
