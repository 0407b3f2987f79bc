// Token dumps of script text and the lexer's name tables, as orvex-tokens prints them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Each token of the text, end-of-file last, as the runtime's toString with the lexer's names,
/// one a line. The lexer's recognition errors go to errors when given, else to the runtime's
/// console listener (stderr).
std::string DumpTokens(std::string_view utf8, std::vector<std::string>* errors = nullptr);

/// The lexer's display names, rule names, channel names and mode names, each list headed by its
/// kind and length and one "index name" a line.
std::string DumpLexerTables();
