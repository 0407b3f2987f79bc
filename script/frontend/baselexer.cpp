// The base lexer's token record and the interpolated-string state behind the grammar's actions.
#include "script/frontend/baselexer.h"

#include "script/grammar/OrvexLexer.h"

using antlr4::Token;

std::unique_ptr<Token> OrvexBaseLexer::nextToken() {
  std::unique_ptr<Token> token = antlr4::Lexer::nextToken();
  if (token->getChannel() == Token::DEFAULT_CHANNEL) {
    seenToken_ = true;
    lastTokenType_ = token->getType();
  }
  return token;
}

// The runtime's own list drops the end-of-file token and leaves every index at -1.
std::vector<std::unique_ptr<Token>> OrvexBaseLexer::getAllTokens() {
  std::vector<std::unique_ptr<Token>> tokens;
  for (;;) {
    std::unique_ptr<Token> token = nextToken();
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(token.get()))
      writable->setTokenIndex(tokens.size());
    // The type is read before the move below, which leaves token empty.
    bool end = token->getType() == Token::EOF;
    tokens.push_back(std::move(token));
    if (end)
      return tokens;
  }
}

void OrvexBaseLexer::reset() {
  antlr4::Lexer::reset();
  strictScopes_.clear();
  seenToken_ = false;
  lastTokenType_ = 0;
  // This also undoes SetStrict, so a caller that wants strict mode by default has to set it again
  // after each reset.
  defaultStrict_ = currentStrict_ = false;
  interpolationLevel_ = 0;
  verbatimStack_.clear();
  // A count left from an unfinished string would let a later '}' be taken for the end of an
  // expression part.
  braceCounts_.clear();
  isVerbatim_ = false;
}

bool OrvexBaseLexer::RegexAllowed() const {
  if (!seenToken_)
    return true;
  // The T names carry numbers, not their text, so the literals noted here must still match after a
  // change to the grammar.
  switch (lastTokenType_) {
    case OrvexLexer::T24:  // '--'
    case OrvexLexer::T26:  // '++'
    case OrvexLexer::T52:  // 'null'
    case OrvexLexer::T53:  // 'false'
    case OrvexLexer::T54:  // 'true'
    case OrvexLexer::EXP_CLOSE:
    case OrvexLexer::BLOCK_CLOSE:
    case OrvexLexer::NAME:
    case OrvexLexer::INT:
    case OrvexLexer::HEX:
    case OrvexLexer::FLOAT:
    case OrvexLexer::HEX_FLOAT:
    case OrvexLexer::CLOSE_BRACE_INSIDE:
      return false;
    default:
      return true;
  }
}

void OrvexBaseLexer::PushStrictScope() {
  // A new scope inherits strictness from the enclosing one; if that is not strict, or there is
  // none, the default decides.
  currentStrict_ = !strictScopes_.empty() && strictScopes_.back() ? true : defaultStrict_;
  strictScopes_.push_back(currentStrict_);
}

void OrvexBaseLexer::PopStrictScope() {
  if (strictScopes_.empty()) {
    currentStrict_ = defaultStrict_;
    return;
  }
  currentStrict_ = strictScopes_.back();
  strictScopes_.pop_back();
}

void OrvexBaseLexer::CheckUseStrict() {
  // The string being matched is not recorded yet, so this tests the token before it.
  if (seenToken_ && lastTokenType_ != OrvexLexer::EXP_OPEN)
    return;
  std::string text = getText();
  if (text != "\"use strict\"" && text != "'use strict'")
    return;
  // The innermost entry is replaced, not added to, which keeps one entry per open scope.
  if (!strictScopes_.empty())
    strictScopes_.pop_back();
  currentStrict_ = true;
  strictScopes_.push_back(true);
}

void OrvexBaseLexer::OpenString(bool verbatim) {
  ++interpolationLevel_;
  verbatimStack_.push_back(verbatim);
  isVerbatim_ = verbatim;
}

void OrvexBaseLexer::CloseString() {
  if (interpolationLevel_ > 0)
    --interpolationLevel_;
  if (!verbatimStack_.empty())
    verbatimStack_.pop_back();
  // Closing a plain string nested in a verbatim one brings the outer setting back: true, false,
  // then true again.
  isVerbatim_ = !verbatimStack_.empty() && verbatimStack_.back();
}

// The count starts at 1 for the brace of "${" itself. In "${ {a} }" it goes 1, 2, 1, 0, and only
// the last '}' ends the part.
void OrvexBaseLexer::OpenInterpolation() { braceCounts_.push_back(1); }

void OrvexBaseLexer::CloseInterpolation() {
  if (!braceCounts_.empty())
    braceCounts_.pop_back();
}

void OrvexBaseLexer::OnBlockOpen() {
  if (interpolationLevel_ > 0 && !braceCounts_.empty())
    ++braceCounts_.back();
}

// The '}' that closes an expression part is hidden and returns to the string's text.
void OrvexBaseLexer::OnBlockClose() {
  // The decrement comes last in the test, so braces outside a string change no count and back() is
  // not called on an empty vector.
  if (interpolationLevel_ <= 0 || braceCounts_.empty() || --braceCounts_.back() != 0)
    return;
  braceCounts_.pop_back();
  setChannel(HIDDEN);
  // popMode throws on an empty mode stack.
  if (!modeStack.empty())
    popMode();
}

void OrvexBaseLexer::OnBar() {
  if (interpolationLevel_ <= 0)
    return;
  // LA only peeks, so the characters stay in the input. For "x|0.00}" the scan reaches '}' and the
  // format mode starts; for "(x|y)}" it meets ')' first and the bar stays an operator.
  for (ssize_t ahead = 1;; ++ahead) {
    size_t c = _input->LA(ahead);
    if (c == '|' || c == ')' || c == Token::EOF)
      return;
    if (c == '}')
      break;
  }
  setMode(OrvexLexer::INTERPOLATION_FORMAT);
}
