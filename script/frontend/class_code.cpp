// The driver's fixed point over the work lists, then module build, records and links.
#include "script/frontend/class_code.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/frontend/compiled_functions.h"

#include <unordered_set>

std::vector<FunctionDef*> GeneratePending(TCodeGeneration& codeGeneration, ClassDef& cls, x86GeneratorFactory& factory) {
  std::vector<FunctionDef*> generated;
  size_t classesDone = 0;
  size_t functionsDone = 0;
  while (classesDone < factory.pendingClasses.size() || functionsDone < factory.pendingFunctions.size()) {
    for (; classesDone < factory.pendingClasses.size(); ++classesDone)
      if (ClassDef* pending = factory.pendingClasses[classesDone]) codeGeneration.GenerateClassMembers(*pending, factory);
    for (; functionsDone < factory.pendingFunctions.size(); ++functionsDone) {
      FunctionDef* pending = factory.pendingFunctions[functionsDone];
      if (!pending || codeGeneration.IsGenerated(*pending)) continue;
      codeGeneration.GenerateDefinition(*pending, cls, factory);
      generated.push_back(pending);
    }
  }
  return generated;
}

void GenerateClassCode(ClassDef& cls, TKeepAliveList* keepAlive, const std::vector<int32_t>* tokenLines) {
  TCodeGeneration* codeGeneration = ScriptEngine().GetCodeGeneration();
  if (!codeGeneration) return;
  x86GeneratorFactory factory(keepAlive, tokenLines);
  codeGeneration->GenerateClassMembers(cls, factory);
  const std::vector<FunctionDef*> generated = GeneratePending(*codeGeneration, cls, factory);
  codeGeneration->BuildMIRModule(factory);
  // Linking finishes each class, which records its own functions; the rest are recorded here.
  const size_t recordedBefore = CompiledFunctionTable.size();
  codeGeneration->LinkClass(cls, factory);
  for (size_t n = 0; n < factory.pendingClasses.size(); ++n)
    if (ClassDef* pending = factory.pendingClasses[n]) codeGeneration->LinkClass(*pending, factory);
  std::unordered_set<uint64_t> recorded;
  for (size_t n = recordedBefore; n < CompiledFunctionTable.size(); ++n) recorded.insert(CompiledFunctionTable[n].codeStart);
  for (FunctionDef* function : generated) {
    const TFunctionCode code = codeGeneration->CodeOf(*function);
    if (recorded.count(code.start)) continue;
    // Under its own class, so that its frames are named after it.
    const ClassDef* owner = function->ownerClass ? function->ownerClass : &cls;
    CompiledFunctionTable.push_back({code.start, code.length, function, owner, code.lines});
  }
}
