// Member and index access: a.name, a?.name, a.Name<T> and a[i] resolved to fields, properties,
// methods, enum entries, array intrinsics and indexers, and whether they can be written.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/member_resolution.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

bool IsTypeValue(const bpType* type) { return type && type->kind == kTypeValueKind; }

const bpType& LastArgument(const bpType& type) { return type.templateArgs.empty() ? VoidType : type.templateArgs.back(); }

/// (object, index, result) as a function type of the method's family; no object for a type.
bpType IndexerType(const INode& method, const bpType& object, const bpType& index, const bpType& result) {
  const bpType* methodType = method.GetType();
  bpType built(methodType && methodType->kind == kMemFuncPtrKind ? kMemFuncPtrKind : kFuncPtrKind);
  if (!IsTypeValue(&object)) built.templateArgs.push_back(object);
  built.templateArgs.push_back(index);
  built.templateArgs.push_back(result);
  return built;
}

/// An object held inline becomes a reference so that a write reaches it; false when it can't.
bool MakeObjectReference(INode& object, VariablesStack& context) {
  if (object.kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(object);
    access.wantRef = 1;
    access.writeBack = 1;
  } else if (object.kind == kVarNode) {
    static_cast<VarNode&>(object).refRequested = 1;
  } else {
    return false;
  }
  return object.TypeCheck(context);
}

const std::string& SelectorName(const INode& selector) {
  static const std::string none;
  return selector.kind == kStringNode ? static_cast<const StringNode&>(selector).text : none;
}

}  // namespace

bool IndexNode::TypeCheck(VariablesStack& context) {
  if (!object || !selector) return false;
  {
    ExpectedTypeScope unsteered(context, nullptr);
    if (!object->TypeCheck(context) || !selector->TypeCheck(context)) return false;
  }
  return CheckAccessOfChecked(*this, context);
}

bool CheckAccessOfChecked(IndexNode& node, VariablesStack& context) {
  node.resolved = nullptr;
  node.getter = nullptr;
  node.lowered.reset();
  node.valueType = bpType();
  const bpType objectType = *node.object->GetType();
  return node.isMemberAccess ? CheckMemberAccess(node, objectType, context) : CheckIndexAccess(node, objectType, context);
}

bool CheckIndexAccess(IndexNode& node, const bpType& objectType, VariablesStack& context) {
  const bpType index = *node.selector->GetType();
  ClassDef* definition = objectType.definition;
  if (definition && definition->isArray && (index.kind == kRangeKind || index.kind == kIntKind)) {
    node.valueType = index.kind == kRangeKind ? objectType : definition->elementType;
    node.valueType.Resolve(context, &node);
    if (node.wantRef) node.valueType.isRef = 1;
    node.resolved = definition;
    return true;
  }
  const std::string indexer = node.wantRef ? "Refindex" : "Index";
  INode* method = definition ? FindMember(definition, indexer) : nullptr;
  if (method && method->kind == kOverloadNode) {
    BorrowedNodes arguments;
    if (!IsTypeValue(&objectType)) arguments.Add(node.object.get());
    arguments.Add(node.selector.get());
    method = OverloadNode::FindExactMatch(static_cast<OverloadNode&>(*method), arguments.list);
  }
  if (method && method->kind == kFunctionDefNode) {
    const bpType& methodType = *method->GetType();
    const bpType built = IndexerType(*method, objectType, index, LastArgument(methodType));
    CheckConversion(context, &methodType, &built, &node, false);
    node.valueType = LastArgument(methodType);
    node.valueType.Resolve(context, &node);
    node.resolved = method;
    return true;
  }
  if (!node.wantRef) {
    context.AddError(FormatTypeMessage("type %s has no %s function", objectType.ToString(), "Index"), &node);
    return false;
  }
  if (!node.writeBack) {
    context.AddError("can't ref function/field", &node);
    return false;
  }
  // A reference emulated by reading through "Index" and writing back through "Newindex".
  INode* read = definition ? FindMember(definition, "Index") : nullptr;
  INode* write = definition ? FindMember(definition, "Newindex") : nullptr;
  for (const auto& [found, name] : {std::pair{read, "Index"}, std::pair{write, "Newindex"}}) {
    if (found && found->kind == kFunctionDefNode) continue;
    context.AddError(FormatTypeMessage("type %s has no %s function", objectType.ToString(), name), &node);
    return false;
  }
  const bpType& readType = *read->GetType();
  const bpType& writeType = *write->GetType();
  bpType built = IndexerType(*read, objectType, index, LastArgument(readType));
  if (!CheckConversion(context, &readType, &built, &node, false)) return false;
  const bool objectByValue = !IsTypeValue(&objectType) && !objectType.isRef;
  if (objectByValue && !writeType.templateArgs.empty() && writeType.templateArgs[0].isRef) {
    if (!MakeObjectReference(*node.object, context)) return false;
    built.templateArgs[0] = *node.object->GetType();
  }
  built.templateArgs.push_back(VoidType);
  if (!CheckConversion(context, &writeType, &built, &node, false)) return false;
  node.getter = read;
  node.valueType = LastArgument(readType).MakeRef();
  node.valueType.Resolve(context, &node);
  node.resolved = write;
  return true;
}

bool CheckMemberAccess(IndexNode& node, const bpType& objectType, VariablesStack& context) {
  const std::string& name = SelectorName(*node.selector);
  if (node.object->kind == kVarNode && objectType.enumDefinition) {
    for (EnumEntry& entry : objectType.enumDefinition->entries) {
      if (entry.name != name) continue;
      node.valueType = objectType;
      node.valueType.kind = kEnumKind;
      node.resolved = entry.node.get();
      return true;
    }
  }
  ClassDef* definition = objectType.definition;
  if (!definition || name.empty()) {
    context.AddError("can't index field", &node);
    return false;
  }
  // The intrinsics of arrays win over any member of the same name.
  if (definition->isArray && (name == "Len" || name == "IntPtr")) {
    node.valueType = name == "Len" ? IntType : IntPtrType;
    node.resolved = definition;
    return true;
  }
  INode* member = FindMember(definition, name);
  if (!member) {
    context.AddError(FormatTypeMessage("%s has no field %s", objectType.ToString(), name), &node);
    return false;
  }
  if (member->kind == kOverloadNode) return ChooseOverload(node, static_cast<OverloadNode&>(*member), objectType, context);
  if (member->kind == kFunctionDefNode && !static_cast<FunctionDef&>(*member).templateParameters.empty())
    return UseGenericMethod(node, static_cast<FunctionDef&>(*member), objectType, context);
  const bool throughType = IsTypeValue(&objectType);
  if (member->kind == kVariableDefNode) {
    const bool isStatic = static_cast<VariableDef&>(*member).isStatic;
    if (isStatic && !throughType) context.AddError("var is static, cannot be accessed with object", &node);
    if (!isStatic && throughType) context.AddError("var cannot be accessed without an object", &node);
  } else if (member->kind == kFieldDefNode) {
    const bool isStatic = static_cast<FieldDef&>(*member).isStatic;
    if (isStatic && !throughType) context.AddError("field is static, cannot be accessed with object", &node);
    if (!isStatic && throughType) context.AddError("field cannot be accessed without an object", &node);
  }
  return FinishMemberAccess(node, *member, context);
}

bool FinishMemberAccess(IndexNode& node, INode& member, VariablesStack& context) {
  const bpType* memberType = member.GetType();
  if (!memberType) {
    context.AddError("field has no type", &node);
    return false;
  }
  const bpType* expected = context.expectedType;
  if (memberType->kind == kMemFuncPtrKind && expected && expected->kind == kClosureKind && node.object->kind == kVarNode)
    return ConvertToClosure(node, *memberType, true, context);
  node.valueType = *memberType;
  if (node.wantRef) {
    if (member.kind == kVariableDefNode) {
      node.valueType.isRef = 1;
    } else if (member.kind == kFieldDefNode && node.writeBack) {
      if (static_cast<FieldDef&>(member).isReadOnly) context.AddError("field is readonly", &node);
      node.valueType.isRef = 1;
    } else {
      context.AddError("can't ref function/field", &node);
    }
  }
  node.valueType.Resolve(context, &node);
  if (node.optionalChain && !node.valueType.templateArgs.empty() && node.valueType.templateArgs.back().kind != kVoidKind)
    context.AddError("optional chaining does currently only work with void functions", &node);
  node.resolved = &member;
  return true;
}

bool IndexNode::CheckAssignable(VariablesStack& context, bool quiet) {
  if (lowered) return lowered->CheckAssignable(context, quiet);
  const bpType objectType = object ? *object->GetType() : VoidType;
  ClassDef* definition = objectType.definition;
  auto refuse = [&](const char* message) {
    if (!quiet) context.AddError(message, this);
    return false;
  };
  // An array's length and address are what its range checks rely on: they are read only.
  if (definition && definition->isArray)
    return resolved == definition && isMemberAccess ? refuse("can't assign") : true;
  if (!resolved) return refuse("can't assign");
  if (resolved->kind == kFieldDefNode && isMemberAccess)
    return static_cast<FieldDef*>(resolved)->isReadOnly ? refuse("field is readonly") : true;
  if (resolved->kind == kVariableDefNode && isMemberAccess) {
    if (!objectType.IsInlineStruct()) return true;
    return MakeObjectReference(*object, context);
  }
  if (resolved->kind == kFunctionDefNode) {
    if (isMemberAccess) return refuse("can't change node");
    return AssignThroughNewindex(*this, objectType, context, quiet);
  }
  return refuse("can't assign");
}

bool AssignThroughNewindex(IndexNode& node, bpType objectType, VariablesStack& context, bool quiet) {
  const bpType index = node.selector ? *node.selector->GetType() : VoidType;
  INode* found = objectType.definition ? FindMember(objectType.definition, "Newindex") : nullptr;
  const bool throughType = IsTypeValue(&objectType);
  if (found && found->kind == kOverloadNode) {
    INode* last = nullptr;
    for (const NodePtr& each : static_cast<OverloadNode&>(*found).overloads) {
      const bpType* type = each ? each->GetType() : nullptr;
      if (!type || type->templateArgs.size() != (throughType ? 3u : 4u)) continue;
      if (TypesEqual(type->templateArgs[throughType ? 0 : 1], index)) last = each.get();
    }
    found = last;
  }
  if (!found || found->kind != kFunctionDefNode) {
    if (!quiet) context.AddError(FormatTypeMessage("type %s has no %s function", objectType.ToString(), "Newindex"), &node);
    return false;
  }
  const bpType& writeType = *found->GetType();
  if (!quiet && !throughType && !objectType.isRef && !writeType.templateArgs.empty() && writeType.templateArgs[0].isRef) {
    if (!MakeObjectReference(*node.object, context)) return false;
    objectType = *node.object->GetType();
  }
  const size_t count = writeType.templateArgs.size();
  bpType built = IndexerType(*found, objectType, index, count >= 2 ? writeType.templateArgs[count - 2] : VoidType);
  built.templateArgs.push_back(VoidType);
  if (!CheckConversion(context, &writeType, &built, &node, quiet)) return false;
  if (!quiet) node.resolved = found;
  return true;
}

const bpType* IndexNode::GetType() const { return lowered ? lowered->GetType() : &valueType; }

INode* IndexNode::GetInstanceNode() const { return object && !IsTypeValue(object->GetType()) ? object.get() : nullptr; }

NodePtr IndexNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<IndexNode>(*this);
  copy->object = CloneChild(object, names, types);
  copy->selector = CloneChild(selector, names, types);
  copy->isMemberAccess = isMemberAccess;
  copy->optionalChain = optionalChain;
  copy->wantRef = wantRef;
  copy->refWritten = refWritten;
  return copy;
}

void IndexNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (object) object->Visit(this, callable);
  const bool ownRange = selector && selector->range.firstToken == range.firstToken &&
                        selector->range.lastToken == range.lastToken;
  if (selector && !ownRange) selector->Visit(this, callable);
}
