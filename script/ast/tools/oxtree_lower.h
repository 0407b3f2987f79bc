// oxtree lower: a stream checked with its coroutines and closures lowered.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// The program as the check left it, each class the lowering made ("StateMachine...",
/// "ScopeNode...") under a "== name" line, then "== reports" and the check's reports. With
/// stored given, also the stream written back after the check. False with the reason when the
/// check or the writer fails.
bool LowerTreeStream(TreeStream& stream, std::string& out, std::string* stored, std::string& error);
