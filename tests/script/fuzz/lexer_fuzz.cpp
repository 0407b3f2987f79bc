// libFuzzer target: arbitrary bytes lexed as a script, then walked by the token stream the way
// the parser and the editor services walk it. Any exception, hang or bad read is a finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/frontend/scriptinput.h"
#include "script/frontend/tokenstream.h"
#include "script/grammar/OrvexLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TScriptInput input(std::string_view(reinterpret_cast<const char*>(data), size));
  OrvexLexer lexer(&input);
  lexer.removeErrorListeners();
  TTokenStream::TokenList tokens = lexer.getAllTokens();
  if (tokens.empty() || tokens.back()->getType() != antlr4::Token::EOF)
    std::abort();
  TTokenStream stream(&lexer, tokens);
  for (size_t steps = 0; stream.LA(1) != antlr4::Token::EOF; ++steps) {
    if (steps > tokens.size())
      std::abort();
    stream.LT(2);
    stream.LB(2);
    stream.consume();
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    stream.getHiddenTokensToLeft(i);
    stream.getHiddenTokensToRight(i, 1);
    stream.seek(i);
  }
  stream.getText();
  stream.getRange(0, tokens.size());
  return 0;
}
