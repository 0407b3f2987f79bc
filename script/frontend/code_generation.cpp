// The code-generation slot, the execution mode and the keep-alive list.
#include "script/frontend/code_generation.h"

bool InterpreterMode = false;

TServiceSlot<TCodeGeneration> gCodeGeneration(L"Orvex code generation");

void TKeepAliveList::Clear() {
  while (!objects_.empty()) objects_.pop_back();
}
