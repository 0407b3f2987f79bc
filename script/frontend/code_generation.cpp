// The code-generation slot, the execution mode and the keep-alive list.
#include "script/frontend/code_generation.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"

bool InterpreterMode = false;

TServiceSlot<TCodeGeneration> gCodeGeneration(L"Orvex code generation");

void TKeepAliveList::Clear() {
  while (!objects_.empty()) objects_.pop_back();
}

void* TCodeGeneration::StaticCode(const ClassDef& cls, int32_t kind) const {
  const NodePtr& declared = kind == kStaticConstructorFunction ? cls.staticConstructor : cls.staticDestructor;
  return declared && declared->kind == kFunctionDefNode ? CodeOf(*declared).entry : nullptr;
}
