// The parse of one script text.
#include "script/frontend/parse.h"

#include "script/frontend/holes.h"
#include "script/frontend/nesting.h"

#include <CommonToken.h>
#include <atn/ParserATNSimulator.h>
#include <atn/PredictionMode.h>

namespace {

struct TRuleName {
  const char* name;
  EOrvexRule rule;
};
// Run can only be asked for these grammar rules by name. The match is exact and case-sensitive,
// and a name outside the table leaves *rule as it was.
constexpr TRuleName kRuleNames[] = {{"compileUnit", EOrvexRule::CompileUnit}, {"typeList", EOrvexRule::TypeList},
                                    {"typeEof", EOrvexRule::TypeEof},         {"blockEof", EOrvexRule::BlockEof},
                                    {"block", EOrvexRule::Block}};

TTokenStream::TokenList LexAll(OrvexLexer& lexer, antlr4::ANTLRErrorListener* errors) {
  // The listener has to be swapped before getAllTokens, because the whole text is lexed in that
  // one call and its errors are reported during it.
  if (errors) {
    lexer.removeErrorListeners();
    lexer.addErrorListener(errors);
  }
  return lexer.getAllTokens();
}

}  // namespace

bool OrvexRuleByName(std::string_view name, EOrvexRule* rule) {
  for (const TRuleName& entry : kRuleNames) {
    if (name == entry.name) {
      *rule = entry.rule;
      return true;
    }
  }
  return false;
}

TOrvexParse::TOrvexParse(std::string_view utf8, antlr4::ANTLRErrorListener* lexerErrors)
    : input_(utf8), lexer_(&input_), tokens_(LexAll(lexer_, lexerErrors)), stream_(&lexer_, tokens_),
      parser_(&stream_) {
  // The runtime's SLL prediction turns down valid operator mixes such as "a + b...c" (the
  // postfix range, then no way back out to the infix one); LL costs no more on real scripts.
  parser_.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
}

TTokenStream::TokenList TOrvexParse::TakeTokens() {
  // getText reads the characters through the token's input stream, which dies with this object;
  // setText stores the result in the token itself. It must run before the move, which takes the
  // list out of tokens_.
  for (auto& token : tokens_)
    if (auto* common = dynamic_cast<antlr4::CommonToken*>(token.get())) common->setText(common->getText());
  return std::move(tokens_);
}

antlr4::ParserRuleContext* TOrvexParse::Enter(EOrvexRule rule) {
  switch (rule) {
    case EOrvexRule::CompileUnit: return parser_.compileUnit();
    case EOrvexRule::TypeList: return parser_.typeList();
    case EOrvexRule::TypeEof: return parser_.typeEof();
    case EOrvexRule::BlockEof: return parser_.blockEof();
    case EOrvexRule::Block: return parser_.block();
  }
  return nullptr;
}

antlr4::ParserRuleContext* TOrvexParse::Run(EOrvexRule rule) {
  // A second call returns the first result whatever rule it names, including null after a refusal.
  if (ran_)
    return tree_;
  ran_ = true;
  // An index below the token count marks the first token past the limit. This check comes before
  // Enter because the generated parser recurses with the nesting of the text, so a very deep one
  // would use up the stack.
  size_t tooDeep = FindNestingPastLimit(tokens_);
  if (tooDeep < tokens_.size()) {
    parser_.notifyErrorListeners(tokens_[tooDeep].get(),
                                 "nesting deeper than " + std::to_string(kMaxScriptNesting) + " levels", nullptr);
    return tree_;
  }
  tree_ = Enter(rule);
  // This check needs the finished tree, so these errors come after the parser's own.
  // notifyErrorListeners also raises the parser's syntax error count, as it does for a refused
  // text.
  for (antlr4::Token* hole : FindHolesRunTogether(tree_, tokens_))
    parser_.notifyErrorListeners(hole, "the expression of a hole runs on into the next '${'", nullptr);
  return tree_;
}
