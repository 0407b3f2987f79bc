// Parse-tree dumps of script text, as orvex-parse prints them.
#pragma once

#include "script/frontend/parse.h"

#include <string>
#include <string_view>
#include <vector>

/// The text parsed with the rule: the tree as the runtime's toStringTree with the parser's rule
/// names ("<refused>" for none), then "syntax errors: N", each on a line. The lexer's and the
/// parser's errors go to errors as "line L:C message" when given, else to the console.
std::string DumpParseTree(std::string_view utf8, EOrvexRule rule, std::vector<std::string>* errors = nullptr);
