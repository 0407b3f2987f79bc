// The braces of a string's "${...}" holes reach the parser hidden, so an expression can run from
// one hole on into the next ("${a}${-b}" reads as a - b). This finds where that happened.
#pragma once

#include "script/frontend/tokenstream.h"

#include <ParserRuleContext.h>

#include <vector>

/// The hidden "${" tokens that the expression of an earlier hole runs across, in text order.
std::vector<antlr4::Token*> FindHolesRunTogether(antlr4::ParserRuleContext* tree,
                                                 const TTokenStream::TokenList& tokens);
