// OrvexBaseLexer: the hand-written base of the generated Orvex lexer. It remembers the last token
// the parser will see, for the regular-expression predicate, and keeps the state of interpolated
// strings that the grammar's actions change.
#pragma once

#include <Lexer.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class OrvexBaseLexer : public antlr4::Lexer {
public:
  explicit OrvexBaseLexer(antlr4::CharStream* input) : antlr4::Lexer(input) {}

  /// The runtime's next token; a token on the default channel is remembered for RegexAllowed.
  std::unique_ptr<antlr4::Token> nextToken() override;
  /// Every token in order, the end-of-file token last, each numbered by its position.
  std::vector<std::unique_ptr<antlr4::Token>> getAllTokens() override;
  /// Also forgets the last token and any string left open, so a lexer given a new input
  /// (setInputStream) starts that text afresh.
  void reset() override;

  /// Whether a '/' here may start a regular expression: not after something that ends an
  /// operand (a name, a number, ')', '}', 'true', '++' and the like).
  bool RegexAllowed() const;

  /// Strict-mode scopes, offered to lexer actions; the grammar calls none of them.
  bool IsDefaultStrict() const { return defaultStrict_; }
  bool IsStrict() const { return currentStrict_; }
  void SetStrict(bool strict) { defaultStrict_ = currentStrict_ = strict; }
  void PushStrictScope();
  void PopStrictScope();
  /// Marks the scope strict when the current token is "use strict" in either quotes and stands
  /// first or right after '('.
  void CheckUseStrict();

protected:
  // The actions and predicates of the grammar's interpolated strings.
  bool IsVerbatim() const { return isVerbatim_; }
  void OpenString(bool verbatim);
  void CloseString();
  void OpenInterpolation();
  void CloseInterpolation();
  void OnBlockOpen();
  void OnBlockClose();
  /// A '|' in an expression part starts its format when a '}' comes before any '|' or ')'.
  void OnBar();

private:
  std::deque<bool> strictScopes_;
  bool seenToken_ = false;
  uint64_t lastTokenType_ = 0;
  bool defaultStrict_ = false;
  bool currentStrict_ = false;

  int32_t interpolationLevel_ = 0;      // interpolated strings open, nested ones included
  std::vector<bool> verbatimStack_;     // per open string, innermost last: verbatim or not
  std::vector<int32_t> braceCounts_;    // per open "${", innermost last: braces not yet closed
  bool isVerbatim_ = false;             // the innermost open string is verbatim
};
