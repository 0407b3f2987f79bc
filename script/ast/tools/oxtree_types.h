// The "types" subcommand of oxtree: type-rule queries read from a text, one answer a line.
#pragma once

#include <string>

/// Runs the queries of the text; false with the reason for a query it cannot read.
bool RunTypeQueries(const std::string& queries, std::string& answers, std::string& error);
