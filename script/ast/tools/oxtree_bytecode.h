// oxtree run --bytecode: a stream's program compiled to bytecode and run.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// What the program prints, as the compiled road runs it: the static constructors, each
/// class's static "Main()", then each top-level block followed by its result when it has one
/// ("failed" for a block a run-time failure ended), and the static destructors, each under a
/// guard that logs its failure on standard error. False with the reason when the check left
/// stacks open or the program has errors.
bool RunStreamBytecode(TreeStream& stream, std::string& report, std::string& error);
