// The free functions on arrays and hash codes: Clear, Copy and the six GetHashCode, which
// scripts and the embedded library call as Array.Clear, Array.Copy and Array.GetHashCode.
#pragma once

#include <vector>

class FunctionDef;
class VariablesStack;

/// In registration order.
std::vector<FunctionDef*>& GlobalFunctionList();
/// Makes the functions (before the classes their types name exist).
void RegisterGlobalFunctions();
/// Resolves their types and enters them among the members of "Array".
void DeclareGlobalFunctions(VariablesStack& context);
/// Takes them out of "Array" again and empties the list (tests registering anew).
void ReleaseGlobalFunctions();
