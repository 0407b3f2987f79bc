// The rows the completion list offers: the members of a type, the names visible from a node,
// every class, enum, global and keyword, and the override and implementation stubs of a class;
// and their order.
#pragma once

#include "script/frontend/autocomplete_data.h"

#include <functional>
#include <string>
#include <vector>

class ClassDef;
class INode;
class VariablesStack;
struct bpType;

using CompletionRows = std::vector<CompletionEntry>;
using ParentLookup = std::function<INode*(const INode*)>;

/// Bytes compared after upper-casing ASCII letters (so '_' follows the letters), a prefix first.
bool CompletionTextLess(const std::string& a, const std::string& b);
/// Rows equal but for case end in either order.
void SortCompletionRows(CompletionRows& rows);

/// An enum's values, or the entries of a class's member table.
void AppendTypeMemberRows(const bpType& type, CompletionRows& rows);
void AppendClassMemberRows(const ClassDef& definition, CompletionRows& rows);
/// The parameters, locals, loop variables and class members visible from the node and each of
/// its ancestors; variables declared after the node included.
void CollectScopeEntries(const INode* node, const ParentLookup& parentOf, CompletionRows& rows);
/// The classes and enums of the last parse, then the global classes, variables, type keywords,
/// enums and game classes, then the statement keywords.
void AppendGlobalNameRows(const VariablesStack& context, CompletionRows& rows);
/// A stub row for each virtual method of the member table, then for each method of each
/// interface the class implements.
void AppendOverrideRows(const ClassDef& definition, CompletionRows& rows);
