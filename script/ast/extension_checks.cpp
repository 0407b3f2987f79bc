// Extensions: their static methods join the member table of the extended type.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

ClassDef* ExtendedClass(const std::string& targetName, VariablesStack& context) {
  if (targetName == "Array") return &ArrayExtensionClass();
  const int32_t basicKind = BasicTypeKind(targetName);
  bpType target = basicKind >= 0 ? bpType(static_cast<uint8_t>(basicKind))
                                 : bpType::Named(kClassKind, static_cast<uint16_t>(std::max(0, InternTypeName(targetName))));
  if (!target.Resolve(context, nullptr)) return nullptr;
  return target.definition;
}

/// The member table of a class the run does not own gets back what it had when the run ends.
void UndoWhenRunEnds(ClassDef& target, FunctionDef& method, VariablesStack& context) {
  auto* entry = target.members.Find(method.name);
  INode* before = entry ? entry->value : nullptr;
  const size_t setsBefore = target.overloadSets.size();
  context.undoOnEnd.push_back([&target, &method, before, setsBefore, had = entry != nullptr] {
    if (before && before->kind == kOverloadNode) {
      NodeList& overloads = static_cast<OverloadNode&>(*before).overloads;
      auto added = std::find_if(overloads.begin(), overloads.end(), [&method](const NodePtr& each) { return each.get() == &method; });
      if (added != overloads.end()) {
        static_cast<void>(added->release());  // the set borrows its members
        overloads.erase(added);
      }
    }
    while (target.overloadSets.size() > setsBefore) {
      for (NodePtr& member : static_cast<OverloadNode&>(*target.overloadSets.back()).overloads)
        static_cast<void>(member.release());
      target.overloadSets.pop_back();
    }
    if (had) target.members[method.name] = before;
    else target.members.Erase(method.name);
  });
}

}  // namespace

void ExtensionDef::DeclareMembers(VariablesStack& context) {
  ClassDef* target = ExtendedClass(targetName, context);
  if (!target) return;
  const bool shared = !IsRunClass(target, context);
  for (NodePtr& node : methods) {
    if (!node || node->kind != kFunctionDefNode) continue;
    auto& method = static_cast<FunctionDef&>(*node);
    if (!method.isStatic || method.isVirtual || method.isOverride) {
      context.AddError("extension must be static only", &method);
      continue;
    }
    method.ownerClass = target;
    method.ResolveSignature(context);
    if (shared) {
      UndoWhenRunEnds(*target, method, context);
      context.enteredMembers.push_back(&method);
    }
    DeclareMethod(*target, method, context, target->members);
  }
}

bool ExtensionDef::TypeCheck(VariablesStack& context) {
  for (NodePtr& method : methods)
    if (method) method->TypeCheck(context);
  return true;
}
