// Syntax-tree dumps of script text, as orvex-ast prints them.
#pragma once

#include "script/frontend/parse.h"

#include <string>
#include <string_view>

/// The text parsed with the rule and built into syntax trees: every node with its kind, token
/// range and fields, then the type recorded for each type-name token, then the syntax errors
/// ("error: line L:C message"). The token type table is emptied first, as before any parse.
std::string DumpSyntaxTrees(std::string_view utf8, EOrvexRule rule);
