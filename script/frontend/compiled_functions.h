// The table of every compiled script function by code start, and the script stack trace
// built from it.
#pragma once

#include "script/frontend/code_generation.h"

#include <cstdint>
#include <string>
#include <vector>

struct CompiledFunctionRecord {
  uint64_t codeStart;
  int64_t codeLength;
  const INode* definition;  ///< a FunctionDef or an anonymous FunctionNode
  const ClassDef* owner;
  const LineTable* lineTable;  ///< may be null
};

/// Process-wide, for the whole run; searched only while sorted.
extern std::vector<CompiledFunctionRecord> CompiledFunctionTable;

/// Ascending by code start, compared unsigned.
void SortCompiledFunctionTable();

/// The record whose code holds address, both ends excluded (an address equal to a start is a
/// call's target, not a return into it); null when none does.
const CompiledFunctionRecord* FindCompiledFunction(uint64_t address);

/// One line per script frame entered since the innermost guarded call began, the oldest
/// first: "Class::function+0x<offset> line <line>+<delta>\n". Empty outside a guarded call.
std::string BuildScriptStackTrace();
