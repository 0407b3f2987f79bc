// oxtree run --bytecode: a stream's program compiled to bytecode and run.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// What the program prints: each class's static "Main()" and then each top-level block runs
/// in order under a guard, printing through the print functions, then its result when it has
/// one; one that a run-time failure ended prints "failed". False with the reason when the check
/// left stacks open or the program has errors.
bool RunStreamBytecode(TreeStream& stream, std::string& report, std::string& error);
