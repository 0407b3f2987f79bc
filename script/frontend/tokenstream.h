// TTokenStream: the parser's view of a script's tokens, lexed all at once beforehand and kept by
// the caller, so the editor services can read them after the parse.
#pragma once

#include <Token.h>
#include <TokenStream.h>

#include <cstddef>
#include <memory>
#include <vector>

/// Walks the default-channel tokens of an array that OrvexBaseLexer::getAllTokens made (the
/// end-of-file token last, indexes equal to positions); hidden tokens stay reachable through
/// the hidden-token queries. Neither owns nor changes the tokens; must not outlive them.
class TTokenStream : public antlr4::TokenStream {
public:
  using TokenList = std::vector<std::unique_ptr<antlr4::Token>>;

  /// Starts at the first token on the default channel (or the end-of-file token).
  TTokenStream(antlr4::TokenSource* source, const TokenList& tokens);

  /// Moves to the next default-channel token; raises antlr4::IllegalStateException ("cannot
  /// consume EOF") at the end-of-file token.
  void consume() override;
  size_t LA(ssize_t i) override;
  ssize_t mark() override { return 0; }
  void release(ssize_t) override {}
  size_t index() override { return position_; }
  void seek(size_t index) override;
  size_t size() override { return tokens_->size(); }
  std::string getSourceName() const override { return {}; }
  antlr4::Token* LT(ssize_t k) override;
  /// Raises std::out_of_range outside the array.
  antlr4::Token* get(size_t index) const override { return tokens_->at(index).get(); }
  antlr4::TokenSource* getTokenSource() const override { return source_; }
  std::string getText(const antlr4::misc::Interval& interval) override;
  std::string getText() override;
  std::string getText(antlr4::RuleContext* ctx) override;
  std::string getText(antlr4::Token* start, antlr4::Token* stop) override;

  void reset() { seek(0); }
  /// Tokens from start to stop (clamped to the array), ending before the end-of-file token.
  std::vector<antlr4::Token*> getRange(size_t start, size_t stop) const;
  /// k default-channel tokens back from the current one; null for k = 0 or past the start.
  antlr4::Token* LB(size_t k) const;
  std::vector<antlr4::Token*> getTokens() const;
  std::vector<antlr4::Token*> getTokens(size_t start, size_t stop) const;
  /// The tokens from start to stop inclusive (the end-of-file token too) whose type is in the
  /// set, or all of them for an empty set; stop is clamped to the array.
  std::vector<antlr4::Token*> getTokens(size_t start, size_t stop, const std::vector<size_t>& types) const;
  std::vector<antlr4::Token*> getTokens(size_t start, size_t stop, size_t type) const;
  /// The hidden tokens between a token and the next default-channel one; channel -1 means
  /// any channel but the default.
  std::vector<antlr4::Token*> getHiddenTokensToRight(size_t tokenIndex, ssize_t channel = -1) const;
  /// The hidden tokens between the previous default-channel token and this one; index 0
  /// counts as such a boundary, so the text's very first token is never among them.
  std::vector<antlr4::Token*> getHiddenTokensToLeft(size_t tokenIndex, ssize_t channel = -1) const;
  void fill() {}

private:
  bool IsStop(size_t i) const;
  /// The next default-channel (or end-of-file) token after i, or the last token.
  size_t Advance(size_t i) const;
  size_t Last() const { return tokens_->empty() ? 0 : tokens_->size() - 1; }
  std::vector<antlr4::Token*> FilterForChannel(size_t from, size_t to, ssize_t channel) const;

  antlr4::TokenSource* source_;
  const TokenList* tokens_;
  size_t position_ = 0;
};
