// Parse-tree dumps.
#include "script/frontend/parsedump.h"

#include "script/frontend/errorcollector.h"

std::string DumpParseTree(std::string_view utf8, EOrvexRule rule, std::vector<std::string>* errors) {
  std::vector<std::string> ignored;
  // The collector holds on to a list in either case; without errors it gets the local one and is
  // registered with neither lexer nor parser.
  TErrorCollector collector(errors ? *errors : ignored);
  TOrvexParse parse(utf8, errors ? &collector : nullptr);
  if (errors) {
    parse.Parser().removeErrorListeners();
    parse.Parser().addErrorListener(&collector);
  }
  antlr4::ParserRuleContext* tree = parse.Run(rule);
  std::string out = tree ? tree->toStringTree(&parse.Parser()) : "<refused>";
  // The count is the parser's own, so lexer errors are not in it. A refused text prints
  // "<refused>" with a count of 1.
  return out + "\nsyntax errors: " + std::to_string(parse.Parser().getNumberOfSyntaxErrors()) + "\n";
}
