// The token stream over an array of tokens lexed beforehand.
#include "script/frontend/tokenstream.h"

#include <Exceptions.h>
#include <RuleContext.h>
#include <misc/Interval.h>

#include <algorithm>

using antlr4::Token;

TTokenStream::TTokenStream(antlr4::TokenSource* source, const TokenList& tokens)
    : source_(source), tokens_(&tokens) {
  seek(0);
}

bool TTokenStream::IsStop(size_t i) const {
  const Token& token = *(*tokens_)[i];
  return token.getChannel() == Token::DEFAULT_CHANNEL || token.getType() == Token::EOF;
}

size_t TTokenStream::Advance(size_t i) const {
  if (i + 1 >= tokens_->size())
    return Last();
  for (size_t j = i + 1; j < tokens_->size(); ++j)
    if (IsStop(j))
      return j;
  return Last();
}

void TTokenStream::consume() {
  if (position_ >= Last() && LA(1) == Token::EOF)
    throw antlr4::IllegalStateException("cannot consume EOF");
  position_ = Advance(position_);
}

size_t TTokenStream::LA(ssize_t i) {
  Token* token = LT(i);
  return token ? token->getType() : Token::EOF;
}

void TTokenStream::seek(size_t index) {
  for (size_t j = index; j < tokens_->size(); ++j)
    if (IsStop(j)) {
      position_ = j;
      return;
    }
  position_ = Last();
}

Token* TTokenStream::LT(ssize_t k) {
  if (k == 0 || tokens_->empty())
    return nullptr;
  if (k < 0)
    return LB(size_t(-k));
  size_t i = position_;
  for (ssize_t n = 1; n < k; ++n)
    i = Advance(i);
  return (*tokens_)[i].get();
}

Token* TTokenStream::LB(size_t k) const {
  if (k == 0 || position_ < k)
    return nullptr;
  size_t i = position_;
  for (size_t n = 0; n < k && i > 0; ++n) {
    do
      --i;
    while (i > 0 && !IsStop(i));
  }
  return (*tokens_)[i].get();
}

std::string TTokenStream::getText(const antlr4::misc::Interval& interval) {
  if (interval.a < 0 || interval.b < 0 || tokens_->empty())
    return {};
  std::string text;
  size_t stop = std::min(size_t(interval.b), Last());
  for (size_t i = size_t(interval.a); i <= stop; ++i) {
    const Token& token = *(*tokens_)[i];
    if (token.getType() == Token::EOF)
      break;
    text += token.getText();
  }
  return text;
}

std::string TTokenStream::getText() {
  return getText(antlr4::misc::Interval(ssize_t(0), ssize_t(tokens_->size()) - 1));
}

std::string TTokenStream::getText(antlr4::RuleContext* ctx) { return getText(ctx->getSourceInterval()); }

std::string TTokenStream::getText(Token* start, Token* stop) {
  if (!start || !stop)
    return {};
  return getText(antlr4::misc::Interval(start->getTokenIndex(), stop->getTokenIndex()));
}

std::vector<Token*> TTokenStream::getRange(size_t start, size_t stop) const {
  std::vector<Token*> range;
  if (tokens_->empty())
    return range;
  for (size_t i = start; i <= std::min(stop, Last()); ++i) {
    if ((*tokens_)[i]->getType() == Token::EOF)
      break;
    range.push_back((*tokens_)[i].get());
  }
  return range;
}

std::vector<Token*> TTokenStream::getTokens() const { return getTokens(0, Last(), std::vector<size_t>()); }

std::vector<Token*> TTokenStream::getTokens(size_t start, size_t stop) const {
  return getTokens(start, stop, std::vector<size_t>());
}

std::vector<Token*> TTokenStream::getTokens(size_t start, size_t stop, const std::vector<size_t>& types) const {
  std::vector<Token*> found;
  if (tokens_->empty())
    return found;
  for (size_t i = start; i <= std::min(stop, Last()); ++i) {
    Token* token = (*tokens_)[i].get();
    if (types.empty() || std::find(types.begin(), types.end(), token->getType()) != types.end())
      found.push_back(token);
  }
  return found;
}

std::vector<Token*> TTokenStream::getTokens(size_t start, size_t stop, size_t type) const {
  return getTokens(start, stop, std::vector<size_t>{type});
}

std::vector<Token*> TTokenStream::FilterForChannel(size_t from, size_t to, ssize_t channel) const {
  std::vector<Token*> hidden;
  for (size_t i = from; i <= to && i < tokens_->size(); ++i) {
    Token* token = (*tokens_)[i].get();
    bool wanted = channel == -1 ? token->getChannel() != Token::DEFAULT_CHANNEL
                                : token->getChannel() == size_t(channel);
    if (wanted)
      hidden.push_back(token);
  }
  return hidden;
}

std::vector<Token*> TTokenStream::getHiddenTokensToRight(size_t tokenIndex, ssize_t channel) const {
  return FilterForChannel(tokenIndex + 1, Advance(tokenIndex), channel);
}

std::vector<Token*> TTokenStream::getHiddenTokensToLeft(size_t tokenIndex, ssize_t channel) const {
  if (tokenIndex == 0 || tokens_->empty())
    return {};
  size_t boundary = Last();
  if (tokenIndex - 1 < tokens_->size()) {
    boundary = tokenIndex - 1;
    while (boundary > 0 && !IsStop(boundary))
      --boundary;
  }
  if (boundary == tokenIndex - 1)
    return {};
  return FilterForChannel(boundary + 1, tokenIndex - 1, channel);
}
