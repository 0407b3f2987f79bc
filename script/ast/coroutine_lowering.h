// The lowering of a checked coroutine into its state-machine class.
#pragma once

class FunctionDef;
class VariablesStack;

/// Called once a coroutine's body is checked; the state machine it makes is the function's.
void LowerCoroutine(FunctionDef& function, VariablesStack& context);
