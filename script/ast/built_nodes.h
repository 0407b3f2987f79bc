// Nodes that the checks build in place of what a program leaves implicit.
#pragma once

#include "script/ast/node.h"

#include <string>

/// A VarNode naming the variable.
NodePtr NameReference(const std::string& name, const SourceRange& range = {});
/// object.member on any object node, over the range.
NodePtr MemberOf(NodePtr object, const std::string& member, const SourceRange& range);
/// object.member: an IndexNode of a VarNode and a StringNode holding the member's name.
NodePtr MemberAccess(const std::string& object, const std::string& member, const SourceRange& range);
