// Field initialisers, the class check and the packed object layout.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variables_stack.h"

int32_t FieldSize(const bpType& type) {
  switch (type.kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kFloatKind:
    case kEnumKind: return 4;
    case kByteKind: return 1;
    case kStringKind: return 24;
    case kRangeKind: return 16;
    case kStructKind: return type.definition ? type.definition->structSize : 0;
    case kAnyKind:
    case kDoubleKind:
    case kLongKind:
    case kClassKind:
    case kArrayKind:
    case kFuncPtrKind:
    case kMemFuncPtrKind:
    case kClosureKind:
    case kTypeValueKind:
    case kNativePtrKind: return 8;
    default: return 0;
  }
}

bool IsPlainStruct(const bpType& type) {
  return type.kind == kStructKind && !type.isRef && type.definition && type.definition->plainBytes;
}

bool IsZeroMadeStruct(const bpType& type) {
  return type.kind == kStructKind && !type.isRef && type.definition && type.definition->zeroMade;
}

namespace {

VariableDef* AsField(NodePtr& node) {
  return node && node->kind == kVariableDefNode ? static_cast<VariableDef*>(node.get()) : nullptr;
}

void CheckFunction(NodePtr& node, ClassDef& owner, VariablesStack& context) {
  if (!node || node->kind != kFunctionDefNode) return;
  node->TypeCheck(context);
  static_cast<FunctionDef&>(*node).ownerClass = &owner;
}

/// Zero bytes are the field's default: a number, an empty string, null, a zero-made struct.
bool ZeroField(const VariableDef& field) {
  if (field.isStatic) return true;
  if (!field.type || field.type->isRef || field.initializer) return false;
  if (IsNumberKind(field.type->kind)) return true;
  switch (field.type->kind) {
    case kRangeKind:
    case kStringKind:
    case kClassKind:
    case kArrayKind: return true;
    case kStructKind: return field.type->definition && field.type->definition->zeroMade;
    default: return false;
  }
}

/// A zero field whose copies and releases are its bytes.
bool PlainField(const VariableDef& field) {
  if (field.isStatic) return true;
  if (!ZeroField(field)) return false;
  const uint8_t kind = field.type->kind;
  return kind == kStructKind ? IsPlainStruct(*field.type) : kind != kStringKind && kind != kClassKind && kind != kArrayKind;
}

bool EmptyBody(const FunctionDef& function) {
  const INode* body = function.body.get();
  return !body || (body->kind == kBlockNode && static_cast<const BlockNode*>(body)->statements.empty());
}

/// The default value is what the constructor without arguments makes (none: nothing is built).
bool ZeroWhenMade(const ClassDef& definition) {
  if (!definition.constructors || definition.constructors->kind != kOverloadNode) return true;
  const FunctionDef* made = OverloadNode::MatchConstructor(static_cast<const OverloadNode&>(*definition.constructors), {});
  return !made || (!made->nativeEntry && made->initializers.empty() && EmptyBody(*made));
}

/// Copies go through "Clone": only the generated one copies field by field.
bool CopiedByFields(const ClassDef& definition) {
  for (const NodePtr& node : definition.methods)
    if (node && node->kind == kFunctionDefNode && static_cast<const FunctionDef&>(*node).name == "Clone")
      return static_cast<const FunctionDef&>(*node).functionKind == kGeneratedFunction;
  return false;
}

bool AllFields(const ClassDef& definition, bool (*test)(const VariableDef&)) {
  for (const NodePtr& node : definition.fields)
    if (node && node->kind == kVariableDefNode && !test(static_cast<const VariableDef&>(*node))) return false;
  return true;
}

bool MadeAsZero(const ClassDef& definition) {
  if (!definition.isStruct || definition.isNative || definition.baseClass || definition.cleanUpFn ||
      definition.cloneFn || definition.assignFn)
    return false;
  return AllFields(definition, ZeroField) && ZeroWhenMade(definition);
}

bool HoldsPlainBytes(const ClassDef& definition) {
  if (!definition.zeroMade || !AllFields(definition, PlainField) || !CopiedByFields(definition)) return false;
  return !definition.destructor || (definition.destructor->kind == kFunctionDefNode &&
                                    EmptyBody(static_cast<const FunctionDef&>(*definition.destructor)));
}

/// A struct held inline needs its own size first.
void LayOutStructType(const bpType* type, VariablesStack& context) {
  if (type && type->kind == kStructKind && type->definition && !type->definition->typeChecked)
    type->definition->TypeCheck(context);
}

/// The base's interface tables and offsets first, then a table per own interface.
int32_t LayOutInterfaces(ClassDef& definition, int32_t offset) {
  std::vector<ClassDef*> own = std::move(definition.interfaces);
  definition.interfaces.clear();
  if (definition.baseClass) {
    const ClassDef& base = *definition.baseClass;
    definition.interfaces = base.interfaces;
    definition.interfaceTables = base.interfaceTables;
    definition.interfaceOffsets = base.interfaceOffsets;
  }
  for (ClassDef* each : own) {
    definition.interfaces.push_back(each);
    std::vector<FunctionDef*>& table = definition.interfaceTables.emplace_back();
    definition.interfaceOffsets.push_back(offset);
    if (each->hasDestructorSlots) {
      auto* destructor = definition.destructor && definition.destructor->kind == kFunctionDefNode
                             ? static_cast<FunctionDef*>(definition.destructor.get())
                             : nullptr;
      table.assign(2, destructor);
    }
    table.resize(table.size() + each->interfaceMethods.size(), nullptr);
    offset += 8;
  }
  return offset;
}

void LayOutStatics(ClassDef& definition, VariablesStack& context) {
  int32_t total = 0;
  for (NodePtr& node : definition.fields) {
    VariableDef* field = AsField(node);
    if (!field || !field->isStatic) continue;
    LayOutStructType(field->type.get(), context);
    field->offset = total;
    total += field->type ? FieldSize(*field->type) : 0;
  }
  definition.staticSize = total;
  if (total < 1) {
    if (definition.staticConstructor) CheckFunction(definition.staticConstructor, definition, context);
    return;
  }
  definition.staticData = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
  CheckFunction(definition.staticConstructor, definition, context);
  CheckFunction(definition.staticDestructor, definition, context);
  for (NodePtr& node : definition.fields)
    if (VariableDef* field = AsField(node); field && field->isStatic)
      field->staticAddress = definition.staticData.get() + field->offset;
}

}  // namespace

void ClassDef::CheckFieldInitializers(VariablesStack& context) {
  if (!templateParams.empty() || fieldsChecked) return;
  context.classStack.push_back(this);
  fieldsChecked = 1;
  for (NodePtr& node : fields) {
    VariableDef* field = AsField(node);
    if (!field) continue;
    if (field->type) {
      field->type->Resolve(context, this);
      ExpectedTypeScope expected(context, field->type.get());
      if (field->initializer) field->initializer->TypeCheck(context);
      continue;
    }
    {
      ExpectedTypeScope expected(context, nullptr);
      if (field->initializer && !field->initializer->TypeCheck(context)) continue;
    }
    const bpType* inferred = field->initializer ? field->initializer->GetType() : nullptr;
    if (!field->initializer) {
      context.AddError("var needs a value", this);
    } else if (!inferred || inferred->kind == kTypeValueKind || inferred->kind == kVoidKind) {
      context.AddError("type can't be inferred", this);
    } else {
      field->type = std::make_unique<bpType>(*inferred);
      field->type->Resolve(context, this);
    }
  }
  context.classStack.pop_back();
}

bool ClassDef::TypeCheck(VariablesStack& context) {
  if (!fieldsChecked) CheckFieldInitializers(context);
  if (typeChecked) return true;
  typeChecked = 1;
  if (!templateParams.empty()) return true;
  context.classStack.push_back(this);
  if (constructors && constructors->kind == kOverloadNode)
    for (NodePtr& node : static_cast<OverloadNode&>(*constructors).overloads) CheckFunction(node, *this, context);
  CheckFunction(destructor, *this, context);
  int32_t offset = 16;
  if (baseClass) {
    baseClass->TypeCheck(context);
    offset = baseClass->instanceSize;
  }
  if (isStruct) offset = 0;
  offset = LayOutInterfaces(*this, offset);
  for (NodePtr& node : fields) {
    VariableDef* field = AsField(node);
    if (!field) continue;
    field->owner = this;
    if (field->isStatic || field->offset > 0) continue;
    field->offset = offset;
    LayOutStructType(field->type.get(), context);
    if (field->type) offset += FieldSize(*field->type);
  }
  instanceSize = offset;
  staticSize = 0;
  if (!isNative) LayOutStatics(*this, context);
  if (isStruct && !isNative) structSize = offset;
  zeroMade = MadeAsZero(*this);
  plainBytes = HoldsPlainBytes(*this);
  // A method check may add methods (closures, coroutines): the list is read by index.
  for (size_t i = 0; i < methods.size(); ++i) {
    CheckFunction(methods[i], *this, context);
    if (methods[i] && methods[i]->kind == kFunctionDefNode) CheckOverride(static_cast<FunctionDef&>(*methods[i]), context);
  }
  BindInterfaces(context);
  for (NodePtr& node : properties) {
    if (!node || node->kind != kFieldDefNode) continue;
    static_cast<FieldDef&>(*node).owner = this;
    node->TypeCheck(context);
  }
  if (!isStruct && !isInterface && !isNative) {
    virtualFunctions.clear();
    BuildVirtualTable(virtualFunctions);
  }
  context.classStack.pop_back();
  return true;
}

int32_t ClassDef::ComputeSize(bool withInterfaces) const {
  int32_t size = baseClass ? baseClass->ComputeSize(false) : (isStruct ? 0 : 16);
  for (const NodePtr& node : fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (!field.isStatic && field.type) size += FieldSize(*field.type);
  }
  if (withInterfaces) size += 8 * static_cast<int32_t>(interfaces.size());
  return size;
}
