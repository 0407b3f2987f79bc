// oxtree stackcode: the stack code of a stream's functions and top-level blocks.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// "== Class.function" (or "== block N") then one op a line, for every function with a body
/// in stream order; the check's reports first. False with the reason when the check failed.
bool ListStreamStackCode(TreeStream& stream, std::string& listing, std::string& error);
