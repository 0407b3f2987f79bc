// Filling the virtual tables from the generated code and recording the class's code ranges.
#include "script/codegen/finish_class_code.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/codegen/code_generation_service.h"
#include "script/codegen/codegen_definitions.h"
#include "script/codegen/interface_thunks.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/compiled_functions.h"

namespace {

void* SlotEntry(const FunctionDef& function) {
  return function.nativeEntry ? function.nativeEntry : CodeAddress(function);
}

void FillTables(ClassDef& cls, FunctionDef* fallbackDestructor) {
  void** primary = cls.vtables[0];
  for (size_t slot = 0; slot < cls.virtualFunctions.size(); ++slot) {
    FunctionDef* function = cls.virtualFunctions[slot];
    if (!function && slot == 0) function = DestructorOf(cls) ? DestructorOf(cls) : fallbackDestructor;
    if (function) primary[slot] = SlotEntry(*function);
  }
  for (size_t table = 0; table < cls.interfaceTables.size() && table + 1 < cls.vtables.size(); ++table)
    for (size_t slot = 0; slot < cls.interfaceTables[table].size(); ++slot) {
      FunctionDef* function = cls.interfaceTables[table][slot];
      // The bytecode's own tables point into the interpreter; native code needs the thunk.
      if (!function) cls.vtables[table + 1][slot] = nullptr;
      else cls.vtables[table + 1][slot] = InterpreterMode ? CodeAddress(*function) : InterfaceThunkCode(cls, table, slot);
    }
}

void Record(const TCodeGeneration& codeGeneration, const INode* definition, const ClassDef& cls) {
  if (!definition) return;
  const TFunctionCode code = codeGeneration.CodeOf(*definition);
  if (!code.start) return;
  const ClassDef* owner = definition->kind == kFunctionDefNode && static_cast<const FunctionDef*>(definition)->ownerClass
                              ? static_cast<const FunctionDef*>(definition)->ownerClass
                              : &cls;
  CompiledFunctionTable.push_back({code.start, code.length, definition, owner, code.lines});
}

const INode* AsFunction(const NodePtr& node) { return node && node->kind == kFunctionDefNode ? node.get() : nullptr; }

void RecordCodeRanges(const TCodeGeneration& codeGeneration, const ClassDef& cls) {
  if (cls.constructors && cls.constructors->kind == kOverloadNode)
    for (const NodePtr& constructor : static_cast<const OverloadNode&>(*cls.constructors).overloads)
      Record(codeGeneration, AsFunction(constructor), cls);
  Record(codeGeneration, AsFunction(cls.destructor), cls);
  Record(codeGeneration, AsFunction(cls.staticConstructor), cls);
  Record(codeGeneration, AsFunction(cls.staticDestructor), cls);
  for (const NodePtr& method : cls.methods)
    if (const INode* function = AsFunction(method); function && static_cast<const FunctionDef*>(function)->templateParameters.empty())
      Record(codeGeneration, function, cls);
  for (const NodePtr& node : cls.properties) {
    if (!node || node->kind != kFieldDefNode) continue;
    const auto& property = static_cast<const FieldDef&>(*node);
    Record(codeGeneration, property.Getter(), cls);
    Record(codeGeneration, property.Setter(), cls);
  }
  for (const INode* closure : cls.closures) Record(codeGeneration, closure, cls);
}

}  // namespace

void FinishClassCode(const TCodeGeneration& codeGeneration, ClassDef& cls, FunctionDef* fallbackDestructor) {
  if (!cls.templateParams.empty()) return;
  if (!cls.isStruct && !cls.vtables.empty()) FillTables(cls, fallbackDestructor);
  RecordCodeRanges(codeGeneration, cls);
}
