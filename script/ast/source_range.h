// Where a node came from in the token stream, and one diagnostic of a check run.
#pragma once

#include <cstdint>
#include <string>

struct SourceRange {
  int32_t firstToken = -1;  ///< token index; -1 for none
  int32_t lastToken = -1;
};

/// A parse rule's range: its start token's index, and its stop token's or -1 without one.
/// Templated so that this library needs none of the parser runtime: any rule context that
/// answers getStart() and getStop() with tokens answering getTokenIndex() will do.
template <class RuleContext>
SourceRange SourceRangeOf(RuleContext* rule) {
  SourceRange range;
  if (!rule) return range;
  if (auto* start = rule->getStart()) range.firstToken = static_cast<int32_t>(start->getTokenIndex());
  if (auto* stop = rule->getStop()) range.lastToken = static_cast<int32_t>(stop->getTokenIndex());
  return range;
}

/// A terminal node's range: its token's index as both ends.
template <class TerminalNode>
SourceRange SourceRangeOfToken(TerminalNode* terminal) {
  SourceRange range;
  if (!terminal || !terminal->getSymbol()) return range;
  range.firstToken = range.lastToken = static_cast<int32_t>(terminal->getSymbol()->getTokenIndex());
  return range;
}

struct CompileError {
  std::string message;  ///< UTF-8, placeholders filled
  int32_t severity = 1;  ///< 1 error, 0 warning
  SourceRange range;     ///< 0/0 when the report concerns no node
};
