// CompileContext: the state of one check run, as code generation and the loaders name it. The
// check phases already keep that state, its errors and its class and enum tables, in
// VariablesStack; this is the same record under the other name, so no run keeps two.
#pragma once

#include "script/ast/variables_stack.h"

using CompileContext = VariablesStack;
