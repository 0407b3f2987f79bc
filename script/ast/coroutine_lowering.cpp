// Until coroutines are lowered into state machines, a checked coroutine keeps its body as
// written: it is marked as a coroutine and nothing more.
#include "script/ast/coroutine_lowering.h"

void LowerCoroutine(FunctionDef&, VariablesStack&) {}
