// oxtree check and print: a stream's definitions checked, or printed back as Orvex source.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// One report a line: severity, the line of the printed program, the message. False with the
/// reason when the check left scopes or stacks open.
bool CheckTreeStream(TreeStream& stream, std::string& report, std::string& error);
/// Every record's source text, in order.
std::string PrintTreeStream(const TreeStream& stream);
