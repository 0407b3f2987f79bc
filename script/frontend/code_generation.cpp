// The script engine's context, the execution mode and the keep-alive list.
#include "script/frontend/code_generation.h"

#include "base/service.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"

bool InterpreterMode = false;

TCodeGeneration* TScriptEngine::GetCodeGeneration() const {
  if (!codeGeneration_) LogServiceMissing(L"Orvex code generation");
  return codeGeneration_;
}

TScriptEngine& ScriptEngine() {
  static TScriptEngine engine;
  return engine;
}

void TKeepAliveList::Clear() {
  while (!objects_.empty()) objects_.pop_back();
}

void TCodeGeneration::Forget(INode&) {}

void* TCodeGeneration::StaticCode(const ClassDef& cls, int32_t kind) const {
  const NodePtr& declared = kind == kStaticConstructorFunction ? cls.staticConstructor : cls.staticDestructor;
  return declared && declared->kind == kFunctionDefNode ? CodeOf(*declared).entry : nullptr;
}
