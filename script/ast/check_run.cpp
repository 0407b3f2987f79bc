// The phases of a check run.
#include "script/ast/check_run.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

// Sorts the records by kind and keeps their order within each kind. The lists hold plain pointers,
// so the records must outlive them; null entries and other kinds are skipped.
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

// Each phase covers all definitions before the next begins, so a body can use a class or function
// that stands later in the list.
void CheckDefinitions(const CheckRunDefinitions& definitions, ERunOrigin origin, VariablesStack& context,
                      const std::function<void(const std::string&)>& log) {
  auto tell = [&log](const char* phase, const std::string& name) {
    // The log is optional; an empty function turns the messages off.
    if (log) log(std::string(phase) + " " + name);
  };
  // Names are entered before anything is resolved, so that classes can refer to each other in any
  // order. If two share a name, the later one takes its place.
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
  // The origin decides whether the members of extensions are declared before or after the classes
  // are resolved.
  if (origin == ERunOrigin::SourceText) declareExtensions();
  resolveClasses();
  if (origin == ERunOrigin::StoredTrees) declareExtensions();
  // Signatures come before field initializers and bodies, since both may contain calls to these
  // functions.
  for (FunctionDef* function : definitions.functions) function->ResolveSignature(context);
  for (ClassDef* definition : definitions.classes) {
    tell("fields", definition->Name());
    definition->CheckFieldInitializers(context);
  }
  // Set only after the initializers are done, and left set when the run ends.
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
}
