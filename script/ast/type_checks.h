// Whether a value of one type may stand where another is expected, and call arguments.
#pragma once

#include "script/ast/bp_type.h"
#include "script/ast/node.h"

#include <string>
#include <utility>

class ClassDef;
class VariablesStack;

/// A float accepts an int literal; otherwise the node's type must equal the type.
bool AcceptsNode(const bpType& type, const INode& node);
/// AcceptsNode, or both counted kinds and the node's class derives from the type's.
bool AcceptsDerivedNode(const bpType& type, const INode* node);
bool IsBaseOf(const bpType& type, const bpType& other);
/// bool, int, char, float, double, long, enum and byte: the kinds of one number.
bool IsNumberKind(uint8_t kind);
/// How a number kind travels in code: bool, char, enum and byte as int; long, float and
/// double as themselves; void for a kind that is no number.
uint8_t HeldNumberKind(uint8_t kind);
/// Walks up from start: (found, the class at which target was met as itself or an interface).
std::pair<bool, const ClassDef*> FindBaseClass(const ClassDef& target, const ClassDef& start);

/// Reports at the node unless quiet; the first matching rule decides.
bool CheckConversion(VariablesStack& context, const bpType* expected, const bpType* actual, const INode* node,
                     bool quiet);
/// The arguments' types against a function type's parameters.
bool CheckArguments(VariablesStack& context, const bpType& function, const NodeList& arguments, const INode* node,
                    bool quiet);
/// Fills a format's two "%s" through the base layer's formatting.
std::string FormatTypeMessage(const char* format, const std::string& first, const std::string& second);
/// Fills a format's one "%s" (a name, a format text) the same way.
std::string FormatNameMessage(const char* format, const std::string& name);
