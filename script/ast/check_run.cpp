// The phases of a check run.
#include "script/ast/check_run.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

bool HasError(const VariablesStack& context) {
  return std::any_of(context.errors.begin(), context.errors.end(), [](const CompileError& e) { return e.severity == 1; });
}

/// Instances made while a class was being resolved wait with their bodies unchecked; checking
/// them may make more, without end for a generic that names ever deeper instances of itself.
/// A run with errors compiles nothing, so its instances may wait.
void CheckWaitingInstances(VariablesStack& context) {
  constexpr int kPasses = 8;
  for (int pass = 0; !HasError(context); ++pass) {
    std::vector<ClassDef*> waiting;
    for (NodeList* made : {&context.runClasses, &GlobalDefinitions().madeClasses})
      for (NodePtr& node : *made)
        if (node && node->kind == kClassDefNode && !static_cast<ClassDef&>(*node).typeChecked)
          waiting.push_back(static_cast<ClassDef*>(node.get()));
    if (waiting.empty()) return;
    if (pass == kPasses) {
      context.AddError("generic instances nested too deeply: " + waiting.front()->Name(), nullptr);
      return;
    }
    for (ClassDef* instance : waiting) instance->TypeCheck(context);
  }
}

}  // namespace

CheckRunDefinitions DefinitionsOf(NodeList& records) {
  CheckRunDefinitions definitions;
  for (NodePtr& record : records) {
    if (!record) continue;
    switch (record->kind) {
      case kClassDefNode: definitions.classes.push_back(static_cast<ClassDef*>(record.get())); break;
      case kEnumDefNode: definitions.enums.push_back(static_cast<EnumDef*>(record.get())); break;
      case kExtensionDefNode: definitions.extensions.push_back(static_cast<ExtensionDef*>(record.get())); break;
      case kFunctionDefNode: definitions.functions.push_back(static_cast<FunctionDef*>(record.get())); break;
      default: break;
    }
  }
  return definitions;
}

void CheckDefinitions(const CheckRunDefinitions& definitions, ERunOrigin origin, VariablesStack& context,
                      const std::function<void(const std::string&)>& log) {
  auto tell = [&log](const char* phase, const std::string& name) {
    if (log) log(std::string(phase) + " " + name);
  };
  for (ClassDef* definition : definitions.classes) context.localClasses[definition->Name()] = definition;
  for (EnumDef* definition : definitions.enums) context.localEnums[TypeNameById(definition->nameId)] = definition;
  auto declareExtensions = [&] {
    for (ExtensionDef* extension : definitions.extensions) {
      tell("declare", extension->targetName);
      extension->DeclareMembers(context);
    }
  };
  auto resolveClasses = [&] {
    for (ClassDef* definition : definitions.classes) {
      tell("resolve", definition->Name());
      definition->Resolve(context);
    }
  };
  if (origin == ERunOrigin::SourceText) declareExtensions();
  resolveClasses();
  if (origin == ERunOrigin::StoredTrees) declareExtensions();
  for (FunctionDef* function : definitions.functions) function->ResolveSignature(context);
  for (ClassDef* definition : definitions.classes) {
    tell("fields", definition->Name());
    definition->CheckFieldInitializers(context);
  }
  context.checkingBodies = 1;
  for (ClassDef* definition : definitions.classes) {
    tell("check", definition->Name());
    definition->TypeCheck(context);
  }
  for (ExtensionDef* extension : definitions.extensions) {
    tell("check", extension->targetName);
    extension->TypeCheck(context);
  }
  for (FunctionDef* function : definitions.functions) function->TypeCheck(context);
  CheckMadeClasses(context);
  CheckWaitingInstances(context);
}
