// TOrvexParse: one script text through input, lexer, token stream and parser, kept together so
// the parse tree, which the parser owns, is never read after its parser is gone.
#pragma once

#include "script/frontend/scriptinput.h"
#include "script/frontend/tokenstream.h"
#include "script/grammar/OrvexLexer.h"
#include "script/grammar/OrvexParser.h"

#include <string_view>

/// The parser's entry rules.
enum class EOrvexRule { CompileUnit, TypeList, TypeEof, BlockEof, Block };

/// The rule of a rule function's name ("compileUnit", "blockEof", ...); false for another name.
bool OrvexRuleByName(std::string_view name, EOrvexRule* rule);

class TOrvexParse {
public:
  /// Lexes the text at once. The lexer's recognition errors go to lexerErrors when given, else
  /// to the runtime's console listener. The parser predicts with LL until told otherwise.
  explicit TOrvexParse(std::string_view utf8, antlr4::ANTLRErrorListener* lexerErrors = nullptr);

  /// Listeners and the prediction mode are set here, before Run.
  OrvexParser& Parser() { return parser_; }
  const TTokenStream::TokenList& Tokens() const { return tokens_; }
  /// The tokens, for a caller that keeps them past the parse, each holding its own text (a
  /// token reads it from the input otherwise); the parse tree is not read after this.
  TTokenStream::TokenList TakeTokens();
  TTokenStream& Stream() { return stream_; }

  /// Parses the text once with the rule. Syntax errors go to the parser's listeners and leave a
  /// partial tree. A text nested past kMaxScriptNesting is refused with one syntax error and
  /// no tree (null); a hole expression that runs into the next hole is a syntax error there.
  antlr4::ParserRuleContext* Run(EOrvexRule rule);

private:
  antlr4::ParserRuleContext* Enter(EOrvexRule rule);

  TScriptInput input_;
  OrvexLexer lexer_;
  TTokenStream::TokenList tokens_;
  TTokenStream stream_;
  OrvexParser parser_;
  bool ran_ = false;
  antlr4::ParserRuleContext* tree_ = nullptr;
};
