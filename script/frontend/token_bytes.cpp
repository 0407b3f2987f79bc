// One walk over the text's characters, by the lead-byte rule the lexer's input decodes with.
#include "script/frontend/token_bytes.h"

#include "script/frontend/scriptinput.h"

std::vector<TTokenBytes> TokenByteRanges(std::string_view text, const TTokenStream::TokenList& tokens) {
  std::vector<TTokenBytes> ranges(tokens.size());
  size_t next = 0;
  auto skipEmpty = [&] {
    while (next < tokens.size() && tokens[next]->getStopIndex() < tokens[next]->getStartIndex()) ++next;
  };
  skipEmpty();
  int32_t start = 0;
  size_t character = 0;
  for (size_t at = 0; at < text.size() && next < tokens.size(); ++character) {
    const antlr4::Token& token = *tokens[next];
    if (character == token.getStartIndex()) start = static_cast<int32_t>(at);
    if (character == token.getStopIndex()) {
      ranges[next] = TTokenBytes{start, static_cast<int32_t>(at)};
      ++next;
      skipEmpty();
    }
    at += ScriptSequenceLength(static_cast<unsigned char>(text[at]));
  }
  return ranges;
}
