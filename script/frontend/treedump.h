// Syntax-tree dumps of script text, as orvex-ast prints them.
#pragma once

#include "script/frontend/parse.h"

#include <string>
#include <string_view>

/// The text parsed with the rule and built into syntax trees: every node with its kind, token
/// range and fields, then the type recorded for each type-name token, then the syntax errors
/// ("error: line L:C message"). The token type table is emptied first, as before any parse.
std::string DumpSyntaxTrees(std::string_view utf8, EOrvexRule rule);

/// The text's syntax trees in the stored form: a stream of the compile unit's definitions and
/// its root block (or the one node a block parse builds). False with the syntax errors, or
/// the writer's refusal, in the error text.
bool StoreSyntaxTrees(std::string_view utf8, EOrvexRule rule, std::string& bytes, std::string& error);
