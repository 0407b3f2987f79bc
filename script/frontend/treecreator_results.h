// How the tree creator's visits hand results to each other (internal to the creator).
#pragma once

#include "script/ast/source_range.h"
#include "script/frontend/treecreator.h"

class IndexNode;

#include <string>
#include <typeinfo>
#include <utility>

/// A pointer read: the owned node or definition, or none when the result is empty or holds
/// another kind (Any::as would throw there).
template <class T>
Owned<T> TakeOwned(antlrcpp::Any&& result) {
  if (!result.is<Owned<T>>()) return nullptr;
  return std::move(result.as<Owned<T>>());
}

inline NodePtr TakeNode(antlrcpp::Any&& result) { return TakeOwned<INode>(std::move(result)); }

/// A value or list read: std::bad_cast when the result holds another kind.
template <class T>
T TakeValue(antlrcpp::Any&& result) {
  return std::move(result.as<T>());
}

/// The tree as the context class T exactly, or none. A rule's context class has no subclasses
/// (its labelled alternatives are classes of their own), so this exact test stands in for the
/// two dynamic_casts per child with which the generated accessors search a context's children.
template <class T>
T* ContextAs(antlr4::tree::ParseTree* tree) {
  return tree && typeid(*tree) == typeid(T) ? static_cast<T*>(tree) : nullptr;
}

/// Whether a child is a token (written, or made up by recovery) and not a rule's context. The
/// exact type test spares the dynamic_cast that fails, at some cost, on every token.
inline bool IsToken(antlr4::tree::ParseTree* tree) {
  const std::type_info& type = typeid(*tree);
  return type == typeid(antlr4::tree::TerminalNodeImpl) || type == typeid(antlr4::tree::ErrorNodeImpl);
}

/// A child as a rule's context; none for a token or a missing child.
inline antlr4::ParserRuleContext* RuleChild(antlr4::tree::ParseTree* tree) {
  return tree && !IsToken(tree) ? static_cast<antlr4::ParserRuleContext*>(tree) : nullptr;
}

/// The context's child at the index when it is a rule's context; none otherwise.
inline antlr4::ParserRuleContext* RuleChild(antlr4::ParserRuleContext* context, size_t index) {
  return context && index < context->children.size() ? RuleChild(context->children[index]) : nullptr;
}

/// A built node travels as a node, whatever its class.
template <class T>
antlrcpp::Any NodeResult(Owned<T> node) {
  return NodePtr(std::move(node));
}

/// A token the source holds: not missing, and not one that recovery made up ("<missing NAME>").
inline bool IsWritten(const antlr4::Token* token) {
  return token && token->getTokenIndex() != INVALID_INDEX;
}
inline bool IsWritten(antlr4::tree::TerminalNode* terminal) { return terminal && IsWritten(terminal->getSymbol()); }

/// The text of a written token; empty for a missing one.
inline std::string TokenText(const antlr4::Token* token) { return IsWritten(token) ? token->getText() : std::string(); }
inline std::string TerminalText(antlr4::tree::TerminalNode* terminal) {
  return IsWritten(terminal) ? terminal->getText() : std::string();
}

/// A labelled token's range: its index as both ends.
inline SourceRange SourceRangeOfLabel(const antlr4::Token* token) {
  SourceRange range;
  if (token) range.firstToken = range.lastToken = static_cast<int32_t>(token->getTokenIndex());
  return range;
}

/// The id of an interned type name; a full name table gives the empty name.
uint16_t TypeNameId(const std::string& name);

/// The type of a type context; the empty type (void) when the context is missing.
bpType TypeOf(OrvexTreeCreator& creator, OrvexParser::TypeContext* type);

/// The nodes of an expression list; an empty list when the context is missing.
NodeList ExpressionsOf(OrvexTreeCreator& creator, OrvexParser::ExplistContext* list);

/// The node of any context reached through the runtime's dispatch; none when it is missing.
inline NodePtr NodeOf(OrvexTreeCreator& creator, antlr4::tree::ParseTree* tree) {
  return tree ? TakeNode(creator.visit(tree)) : nullptr;
}

/// object.name, the name a StringNode with the given range (empty by default).
Owned<IndexNode> MemberAccess(NodePtr object, std::string name, SourceRange accessRange,
                              SourceRange nameRange = SourceRange());

/// target.method(arguments): the member access and the call ranged as given.
NodePtr MethodCall(NodePtr target, const char* method, SourceRange accessRange, SourceRange callRange,
                   NodeList arguments);
