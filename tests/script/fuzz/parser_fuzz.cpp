// libFuzzer target: the first byte picks an entry rule, the rest is lexed and parsed as a script
// by the front end, and the tree (partial after errors) is walked through the visitor interface
// and printed. Any exception, crash, hang or bad read is a finding.
#include <cstdint>
#include <string_view>

#include "script/frontend/parse.h"
#include "script/grammar/OrvexParserBaseVisitor.h"

namespace {

class TQuiet : public antlr4::BaseErrorListener {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const EOrvexRule rules[] = {EOrvexRule::CompileUnit, EOrvexRule::BlockEof, EOrvexRule::Block,
                              EOrvexRule::TypeEof, EOrvexRule::TypeList};
  EOrvexRule rule = rules[data[0] % 5];
  TQuiet quiet;
  TOrvexParse parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), &quiet);
  parse.Parser().removeErrorListeners();
  parse.Parser().addErrorListener(&quiet);
  if (antlr4::ParserRuleContext* tree = parse.Run(rule)) {
    OrvexParserBaseVisitor().visit(tree);
    tree->toStringTree(&parse.Parser());
    tree->getText();
  }
  return 0;
}
