// Holes whose expressions run together.
#include "script/frontend/holes.h"

#include "script/grammar/OrvexLexer.h"
#include "script/grammar/OrvexParser.h"

namespace {

// Finds "${" tokens that one hole expression has run across. FindHolesRunTogether first looks for
// a boundary, meaning a "}" off the default channel with a "${" straight after it, and only then
// has HoleOwners map tokens to expressions. A boundary counts when the nearest visible tokens on
// its two sides have the same owner.
bool IsHoleBoundary(const TTokenStream::TokenList& tokens, size_t i) {
  return tokens[i]->getType() == OrvexLexer::BLOCK_CLOSE && tokens[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL &&
         i + 1 < tokens.size() && tokens[i + 1]->getType() == OrvexLexer::OPEN_BRACE_INSIDE;
}

// For each token, the innermost hole expression that holds it. Walks without recursion: a long
// operator chain makes a deep tree.
std::vector<const antlr4::ParserRuleContext*> HoleOwners(antlr4::ParserRuleContext* tree, size_t count) {
  std::vector<const antlr4::ParserRuleContext*> owners(count, nullptr);
  std::vector<antlr4::tree::ParseTree*> pending{tree};
  while (!pending.empty()) {
    antlr4::tree::ParseTree* node = pending.back();
    pending.pop_back();
    auto* context = dynamic_cast<antlr4::ParserRuleContext*>(node);
    // Terminal nodes are no rule contexts and have no children to walk.
    if (!context)
      continue;
    if (context->getRuleIndex() == OrvexParser::RuleInterpolated_string_expression && context->start &&
        context->stop) {
      // Both ends are inclusive, and an inner hole visited later overwrites its outer one's
      // entries.
      for (size_t i = context->start->getTokenIndex(); i <= context->stop->getTokenIndex() && i < count; ++i)
        owners[i] = context;
    }
    // Outer holes are marked before the holes inside them.
    for (auto child = context->children.rbegin(); child != context->children.rend(); ++child)
      pending.push_back(*child);
  }
  return owners;
}

}  // namespace

std::vector<antlr4::Token*> FindHolesRunTogether(antlr4::ParserRuleContext* tree, const TTokenStream::TokenList& tokens) {
  std::vector<antlr4::Token*> found;
  bool anyBoundary = false;
  for (size_t i = 0; i < tokens.size() && !anyBoundary; ++i)
    anyBoundary = IsHoleBoundary(tokens, i);
  // Most of the cost is the tree walk, so a text without a boundary skips it.
  if (!anyBoundary || !tree)
    return found;
  std::vector<const antlr4::ParserRuleContext*> owners = HoleOwners(tree, tokens.size());
  auto onDefault = [&](size_t i) { return tokens[i]->getChannel() == antlr4::Token::DEFAULT_CHANNEL; };
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (!IsHoleBoundary(tokens, i))
      continue;
    // In "${a}${-b}" before stops just after a and after stops at the minus, with hidden tokens
    // skipped both ways.
    size_t before = i, after = i + 2;
    while (before > 0 && !onDefault(before - 1))
      --before;
    while (after < tokens.size() && !onDefault(after))
      ++after;
    if (before == 0 || after == tokens.size())
      continue;
    const antlr4::ParserRuleContext* owner = owners[before - 1];
    // Two tokens outside every hole both have a null owner, which must not count as a match.
    if (owner && owner == owners[after])
      found.push_back(tokens[i + 1].get());
  }
  return found;
}
