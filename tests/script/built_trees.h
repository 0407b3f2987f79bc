// The syntax trees of a text for tests, with its syntax errors collected.
#pragma once

#include "script/ast/statement_nodes.h"
#include "script/frontend/errorcollector.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"

#include <string>
#include <string_view>
#include <vector>

struct TBuilt {
  TBuilt(std::string_view text, EOrvexRule rule) : parse(text, &collector) {
    parse.Parser().removeErrorListeners();
    parse.Parser().addErrorListener(&collector);
    result = CreateSyntaxTree(parse, rule);
  }
  BlockNode& Root() { return static_cast<BlockNode&>(*result.as<CompileResult>().root); }

  std::vector<std::string> errors;
  TErrorCollector collector{errors};
  TOrvexParse parse;
  antlrcpp::Any result;
};
