// How deeply a script's tokens nest: the generated parser and its prediction recurse once per
// level, so a text nested too deep would overflow the stack instead of failing cleanly.
#pragma once

#include "script/frontend/tokenstream.h"

#include <cstddef>

/// Deepest nesting that every entry rule parses within an 8 MB stack, sanitisers included.
constexpr size_t kMaxScriptNesting = 100;

/// Index of the first token at which the nesting passes limit, or tokens.size() when none does.
/// A level is an open bracket, brace, string or "${" hole, an unanswered '?' or a '=>' body in
/// the innermost of them, one of a run of prefix operators, or an open '<' of a run of type
/// arguments.
size_t FindNestingPastLimit(const TTokenStream::TokenList& tokens, size_t limit = kMaxScriptNesting);
