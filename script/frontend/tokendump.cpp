// Token dumps and name tables.
#include "script/frontend/tokendump.h"

#include "script/frontend/errorcollector.h"
#include "script/frontend/scriptinput.h"
#include "script/grammar/OrvexLexer.h"

namespace {

void AppendList(std::string& out, const char* kind, const std::vector<std::string>& names) {
  out += std::string(kind) + " " + std::to_string(names.size()) + "\n";
  for (size_t i = 0; i < names.size(); ++i)
    out += std::to_string(i) + " " + names[i] + "\n";
}

}  // namespace

std::string DumpTokens(std::string_view utf8, std::vector<std::string>* errors) {
  TScriptInput input(utf8);
  OrvexLexer lexer(&input);
  std::vector<std::string> ignored;
  TErrorCollector collector(errors ? *errors : ignored);
  if (errors) {
    lexer.removeErrorListeners();
    lexer.addErrorListener(&collector);
  }
  std::string out;
  // The runtime's token factory makes CommonTokens, which name their type by the lexer.
  for (const auto& token : lexer.getAllTokens())
    out += static_cast<const antlr4::CommonToken&>(*token).toString(&lexer) + "\n";
  return out;
}

std::string DumpLexerTables() {
  TScriptInput input("");
  OrvexLexer lexer(&input);
  std::string out;
  AppendList(out, "tokens", lexer.getTokenNames());
  AppendList(out, "rules", lexer.getRuleNames());
  AppendList(out, "channels", lexer.getChannelNames());
  AppendList(out, "modes", lexer.getModeNames());
  return out;
}
