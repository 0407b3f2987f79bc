// bpType::Resolve for the basic kinds and function types, and template substitution.
#include "script/ast/type_resolve.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

namespace {

bool IsBasicKind(uint8_t kind) {
  return (kind >= kInferKind && kind <= kLongKind) || kind == kStringKind || kind == kNoTextKind ||
         kind == kRangeKind || kind == kByteKind || kind == kUnknownKind;
}

}  // namespace

void BindClass(bpType& type, ClassDef* definition) {
  type.definition = definition;
  if (!definition) return;
  if (definition->isStruct) type.kind = kStructKind;
  if (definition->pobjectBase) type.kind = kNativePtrKind;
}

bool bpType::Resolve(VariablesStack& context, const INode* node) {
  if (kind == kFuncPtrKind || kind == kMemFuncPtrKind) {
    for (bpType& argument : templateArgs)
      if (!argument.Resolve(context, node)) return false;
    return true;
  }
  if (!IsBasicKind(kind)) return true;  // classes, enums, arrays and closures: class resolution
  if (!templateArgs.empty()) {
    context.AddError("type cannot be templated", node);
    return false;
  }
  if (auto* found = BasicTypeClasses().Find(kind)) BindClass(*this, found->value);
  return true;
}

bpType SubstituteType(const bpType& type, const std::vector<std::string>& names,
                      const std::vector<bpType>& arguments) {
  if (type.kind == kClassKind || type.kind == kStructKind) {
    const std::string& name = TypeNameById(type.nameId);
    for (size_t i = 0; i < names.size() && i < arguments.size(); ++i) {
      if (names[i] != name) continue;
      bpType copy = arguments[i];
      if (type.isRef) copy.isRef = 1;
      return copy;
    }
  }
  bpType copy(type.kind);
  copy.isRef = type.isRef;
  copy.nameId = type.nameId;
  for (const bpType& argument : type.templateArgs) copy.templateArgs.push_back(SubstituteType(argument, names, arguments));
  return copy;
}
