// Member and index access: fields, properties, method calls through an object, indexers and
// the array intrinsics.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/operator_routines.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/variable_nodes.h"

namespace {

bool NeedsNullCheck(const INode* object) {
  const bpType* type = object ? object->GetType() : nullptr;
  return type && (type->IsRefCounted() || type->kind == kNativePtrKind);
}

void GenerateObject(Generator& generator, INode* object) {
  GenerateNode(generator, object, nullptr, AccumulatorOf(nullptr));
  if (NeedsNullCheck(object)) generator.EmitOp(sNullCheck);
}

/// Loads the field at acc + offset (or at acc for a static address) by its width.
void LoadField(Generator& generator, const bpType& type, uint64_t offset) {
  if (type.kind == kByteKind && !type.isRef) {
    generator.Emit(sLoadMemOffset4, offset);
    generator.Emit(sAnd, 0xFF);
    return;
  }
  generator.Emit(IsFourByte(type) ? sLoadMemOffset4 : sLoadMemOffset8, offset);
}

const bpType& ResultOf(const bpType& functionType) {
  return functionType.templateArgs.empty() ? VoidType : functionType.templateArgs.back();
}

uint8_t FunctionKindOf(const INode* method) {
  const bpType* type = method ? method->GetType() : nullptr;
  return type ? type->kind : uint8_t{kVoidKind};
}

bool IsArrayIntrinsic(const INode* method) {
  if (!method || method->kind != kFunctionDefNode) return false;
  const auto& function = static_cast<const FunctionDef&>(*method);
  return function.nativeEntry == kArrayIntrinsicEntry && function.ownerClass && function.ownerClass->isArray;
}

void GenerateField(Generator& generator, IndexNode& access, VariableDef& field, const ValueDest& destination) {
  if (!access.isMemberAccess) return;
  const bpType& type = field.type ? *field.type : VoidType;
  const bool address = type.IsInlineStruct() || access.wantRef;
  if (field.isStatic) {
    generator.EmitPointer(reinterpret_cast<uint64_t>(field.staticAddress), field.name);
    if (!address) LoadField(generator, type, 0);
  } else {
    GenerateObject(generator, access.object.get());
    if (address) generator.Emit(sAdd, static_cast<uint64_t>(field.offset));
    else LoadField(generator, type, static_cast<uint64_t>(field.offset));
  }
  if (!access.wantRef && field.referenceMode == 2) generator.EmitOp(sCheckWeak);
  DeliverValue(generator, destination.isInline, access.GetType(), destination, 0, -1);
}

void GenerateProperty(Generator& generator, IndexNode& access, FieldDef& property, const ValueDest& destination) {
  if (!access.isMemberAccess) return;
  const uint8_t wasRef = access.valueType.isRef;
  access.valueType.isRef = 0;
  generator.EmitOp(sBeginCall);
  const int32_t result = PushResultAddress(generator, access.valueType, destination);
  const int32_t object = property.isVirtual || property.isOverride ? generator.AllocLocal(8, true) : -1;
  if (!property.isStatic) {
    GenerateObject(generator, access.object.get());
    if (object >= 0) generator.Emit(sSaveLocal8, static_cast<uint64_t>(object));
    generator.EmitOp(property.hasThis ? sPushThis : sPush);
  }
  if (property.boundArgument != -1) {
    generator.Emit(sValue, static_cast<uint64_t>(property.boundArgument));
    generator.EmitOp(sPush);
  }
  if (object >= 0) {
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(object));
    generator.Emit(sLoadMemOffset8, 0);
    generator.Emit(sLoadMemOffset8, 8 * static_cast<uint64_t>(property.vtableSlot));
  } else if (property.nativeGetter) {
    generator.EmitPointer(reinterpret_cast<uint64_t>(property.nativeGetter), property.name);
  } else if (FunctionDef* getter = property.Getter()) {
    generator.EmitFunction(*getter);
  }
  generator.Emit(sCallValue, property.hasThis ? 1 : 0);
  const bool isInline = access.valueType.IsInlineStruct();
  DeliverValue(generator, isInline, access.GetType(), destination, kBuiltInPlace, result);
  if (access.valueType.IsRefCounted()) generator.ReleaseAtStatementEnd();
  access.valueType.isRef = wasRef;
}

/// AddAssign, SubAssign ...: the compound assignments of the number kinds.
bool IsAssignmentName(const FunctionDef& function) {
  const std::string& name = function.name;
  return name.size() > 6 && name.compare(name.size() - 6, 6, "Assign") == 0;
}

/// a && b and a || b: the right operand runs only when the left does not decide.
void GenerateShortCircuit(Generator& generator, INode* left, INode* right, bool isAnd, const ValueDest& destination) {
  const int32_t done = generator.NewLabel();
  generator.BeginRegion();
  GenerateCondition(generator, left);
  generator.Emit(isAnd ? sJmpIfFalse : sJmpIfTrue, static_cast<uint64_t>(done));
  generator.BeginConditional();
  GenerateCondition(generator, right);
  generator.EndConditional();
  generator.PlaceLabel(done);
  generator.EndRegion();
  DeliverValue(generator, false, &BoolType, destination, 0, -1);
}

/// target op= value with an operator code: the target's address is read, combined, written.
void GenerateCompound(Generator& generator, INode* target, INode* value, uint64_t routine) {
  const bpType* type = target ? target->GetType() : nullptr;
  bpType plain = type ? *type : IntType;
  plain.isRef = 0;
  if (target && target->kind == kIndexNode && static_cast<IndexNode*>(target)->resolved &&
      static_cast<IndexNode*>(target)->resolved->kind == kFieldDefNode) {
    // A property: its getter's value combined, then given to its setter.
    generator.EmitOp(sBeginCall);
    GenerateNode(generator, target, nullptr, AccumulatorOf(&plain));
    generator.EmitOp(sPush);
    GenerateNode(generator, value, nullptr, AccumulatorOf(&plain));
    generator.EmitOp(sPush);
    generator.Emit(sPointer, routine);
    generator.Emit(sCallValue, 0);
    LocalNode combined;
    combined.type = plain;
    combined.localIndex = generator.AllocLocal(8, true);
    generator.SaveLocalOf(plain, combined.localIndex);
    GenerateStore(generator, target, &combined);
    return;
  }
  const int32_t address = generator.AllocLocal(8, true);
  // Some kinds' tables take the target by value (long, double): its address is read all the same.
  if (type && !type->isRef && target->kind == kVarNode && !static_cast<VarNode*>(target)->member) {
    auto& name = static_cast<VarNode&>(*target);
    const bpType was = name.type;
    name.type = plain;
    name.type.isRef = 1;
    GenerateNode(generator, target, nullptr, AccumulatorOf(&name.type));
    name.type = was;
  } else if (type && !type->isRef && target->kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(*target);
    const uint8_t was = access.wantRef;
    access.wantRef = 1;
    GenerateNode(generator, target, nullptr, AccumulatorOf(type));
    access.wantRef = was;
  } else {
    GenerateNode(generator, target, nullptr, AccumulatorOf(type));
  }
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(address));
  generator.EmitOp(sBeginCall);
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(address));
  LoadField(generator, plain, 0);
  generator.EmitOp(sPush);
  GenerateNode(generator, value, nullptr, AccumulatorOf(&plain));
  generator.EmitOp(sPush);
  generator.Emit(sPointer, routine);
  generator.Emit(sCallValue, 0);
  const int32_t result = generator.AllocLocal(8, true);
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(result));
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(address));
  generator.Emit(sSave, 0);
  generator.Emit(sLoadLocal8, static_cast<uint64_t>(result));
  generator.Emit(IsFourByte(plain) ? sSaveToP4 : sSaveToP8, 0);
}

void GenerateMethodCall(Generator& generator, IndexNode& access, INode* method, FunctionCallNode& call,
                        const ValueDest& destination) {
  const bpType& type = access.valueType;
  const bpType& result = ResultOf(type);
  INode* object = access.object.get();
  const bpType* objectType = object ? object->GetType() : nullptr;
  NodeList& arguments = call.arguments;
  // A static method named through an object takes no object (unless it is an extension's,
  // whose first parameter is the object), and the object is not evaluated.
  const bool staticThroughObject = method->kind == kFunctionDefNode && static_cast<FunctionDef*>(method)->isStatic &&
                                   object && type.templateArgs.size() == arguments.size() + 1;
  const bool throughType = (objectType && objectType->kind == kTypeValueKind) || staticThroughObject;
  if (method->kind == kFunctionDefNode) {
    const auto entry = reinterpret_cast<uintptr_t>(static_cast<FunctionDef*>(method)->nativeEntry);
    if ((entry == 1005 || entry == 1006) && !throughType && arguments.size() == 1)
      return GenerateShortCircuit(generator, object, arguments[0].get(), entry == 1005, destination);
    const bool compound = entry && entry < kOperatorCodeLimit && entry != 1003 && entry != 1004 &&
                          result.kind == kVoidKind && type.templateArgs.size() == 3 && IsAssignmentName(*static_cast<FunctionDef*>(method));
    if (compound && !throughType && arguments.size() == 1)
      return GenerateCompound(generator, object, arguments[0].get(), OperatorRoutineWord(entry));
  }
  const bool dispatched = method->kind == kIFunctionDefNode ||
                          (method->kind == kFunctionDefNode && (static_cast<FunctionDef*>(method)->isVirtual ||
                                                                static_cast<FunctionDef*>(method)->isOverride) &&
                           !static_cast<FunctionDef*>(method)->nativeEntry &&
                           static_cast<FunctionDef*>(method)->vtableSlot >= 0);
  // ?. tests the object before the call opens, so the skip leaves no open argument list.
  int32_t skip = -1, held = -1;
  // What the skipped part makes (a new object as an argument) is released only when it ran.
  if (access.optionalChain && !throughType) {
    skip = generator.NewLabel();
    held = generator.AllocLocal(8, true);
    generator.BeginRegion();
    GenerateNode(generator, object, nullptr, AccumulatorOf(nullptr));
    generator.Emit(sSaveLocal8, static_cast<uint64_t>(held));
    generator.Emit(sJmpIfFalse, static_cast<uint64_t>(skip));
    generator.BeginConditional();
  }
  generator.EmitOp(sBeginCall);
  const int32_t resultSlot = PushResultAddress(generator, result, destination);
  const int32_t receiver = dispatched ? generator.AllocLocal(8, true) : -1;
  const uint8_t methodKind = FunctionKindOf(method);
  const bool thisCall = methodKind == kMemFuncPtrKind || methodKind == kClosureKind;
  size_t first = 0;
  if (!throughType) {
    if (held >= 0) generator.Emit(sLoadLocal8, static_cast<uint64_t>(held));
    else if (object) GenerateObject(generator, object);
    if (receiver >= 0) generator.Emit(sSaveLocal8, static_cast<uint64_t>(receiver));
    generator.EmitOp(thisCall ? sPushThis : sPush);
    first = 1;
  }
  for (size_t index = 0; index < arguments.size(); ++index) {
    const size_t typeIndex = index + first;
    const bpType* parameter = typeIndex + 1 < type.templateArgs.size() ? &type.templateArgs[typeIndex] : nullptr;
    GenerateNode(generator, arguments[index].get(), nullptr, AccumulatorOf(parameter));
    if (throughType && index == 0) {
      if (receiver >= 0) generator.Emit(sSaveLocal8, static_cast<uint64_t>(receiver));
      if (type.kind == kMemFuncPtrKind) {
        if (NeedsNullCheck(arguments[0].get())) generator.EmitOp(sNullCheck);
        generator.EmitOp(sPushThis);
        continue;
      }
    }
    generator.EmitOp(sPush);
  }
  if (receiver >= 0) generator.Emit(sLoadLocal8, static_cast<uint64_t>(receiver));
  GenerateNode(generator, method, nullptr, AccumulatorOf(&type));
  generator.Emit(sCallValue, thisCall ? 1 : 0);
  const bool skipsDelivery = skip >= 0 && !(result.IsInlineStruct() && !result.isRef);
  if (skipsDelivery) generator.EndConditional(), generator.PlaceLabel(skip), generator.EndRegion();
  DeliverValue(generator, result.IsInlineStruct(), &result, destination, kBuiltInPlace, resultSlot);
  if (result.IsRefCounted() && !result.isRef) generator.ReleaseAtStatementEnd();
  if (skip >= 0 && !skipsDelivery) generator.EndConditional(), generator.PlaceLabel(skip), generator.EndRegion();
}

void GenerateArrayElement(Generator& generator, IndexNode& access, const ValueDest& destination) {
  generator.EmitOp(sBeginCall);
  GenerateObject(generator, access.object.get());
  generator.EmitOp(sPush);
  GenerateNode(generator, access.selector.get(), nullptr, AccumulatorOf(&IntType));
  generator.EmitOp(sPush);
  generator.EmitPointer(StackRoutineWord(EStackRoutine::ArrayElement), "ArrayElement");
  generator.Emit(sCallValue, 0);
  const bpType& element = access.valueType;
  if (!element.IsInlineStruct() && !access.wantRef) LoadField(generator, element, 0);
  DeliverValue(generator, destination.isInline, &element, destination, 0, -1);
}

/// a[i] of an array with an int index (a range index makes a slice).
bool IsElementIndex(const IndexNode& access) {
  const bpType* index = access.selector ? access.selector->GetType() : nullptr;
  return index && index->kind != kRangeKind;
}

/// a[range]: a new array of the elements selected, released at the statement's end.
void GenerateArraySlice(Generator& generator, IndexNode& access, const ValueDest& destination) {
  generator.EmitOp(sBeginCall);
  GenerateObject(generator, access.object.get());
  generator.EmitOp(sPush);
  GenerateNode(generator, access.selector.get(), nullptr, AccumulatorOf(access.selector->GetType()));
  generator.EmitOp(sPush);
  generator.EmitPointer(StackRoutineWord(EStackRoutine::ArraySlice), "ArraySlice");
  generator.Emit(sCallValue, 0);
  DeliverValue(generator, false, &access.valueType, destination, 0, -1);
  generator.ReleaseAtStatementEnd();
}

void GenerateIndexer(Generator& generator, IndexNode& access, INode* method, const ValueDest& destination) {
  INode* callee = access.getter ? access.getter : method;
  if (IsArrayIntrinsic(callee)) return GenerateArrayElement(generator, access, destination);
  const bpType* calleeType = callee->GetType();
  generator.EmitOp(sBeginCall);
  const int32_t result = PushResultAddress(generator, access.valueType, destination);
  const bpType* objectType = access.object ? access.object->GetType() : nullptr;
  const uint8_t methodKind = calleeType ? calleeType->kind : uint8_t{kVoidKind};
  size_t first = 0;
  if (!(objectType && objectType->kind == kTypeValueKind)) {
    GenerateObject(generator, access.object.get());
    generator.EmitOp(methodKind == kMemFuncPtrKind || methodKind == kClosureKind ? sPushThis : sPush);
    first = 1;
  }
  const bpType* index = calleeType && first < calleeType->templateArgs.size() ? &calleeType->templateArgs[first] : nullptr;
  GenerateNode(generator, access.selector.get(), nullptr, AccumulatorOf(index));
  generator.EmitOp(sPush);
  GenerateNode(generator, callee, nullptr, AccumulatorOf(calleeType ? &ResultOf(*calleeType) : nullptr));
  generator.Emit(sCallValue, methodKind == kMemFuncPtrKind || methodKind == kClosureKind ? 1 : 0);
  DeliverValue(generator, access.valueType.IsInlineStruct(), &access.valueType, destination, kBuiltInPlace, result);
  if (access.valueType.IsRefCounted() && !access.valueType.isRef) generator.ReleaseAtStatementEnd();
}

/// Len and IntPtr of an array: its length, and the address of its first element.
void GenerateArrayIntrinsic(Generator& generator, IndexNode& access, const ValueDest& destination) {
  GenerateObject(generator, access.object.get());
  if (access.valueType.kind == kIntKind) generator.Emit(sLoadMemOffset4, 16);
  else generator.Emit(sAdd, 24);
  DeliverValue(generator, false, &access.valueType, destination, 0, -1);
}

}  // namespace

void GenerateMember(Generator& generator, INode* node, INode* context, const ValueDest& destination) {
  auto& access = static_cast<IndexNode&>(*node);
  if (access.lowered) return GenerateNode(generator, access.lowered.get(), context, destination);
  INode* member = access.resolved;
  if (!member) return;
  switch (member->kind) {
    case kVariableDefNode: return GenerateField(generator, access, static_cast<VariableDef&>(*member), destination);
    case kFieldDefNode: return GenerateProperty(generator, access, static_cast<FieldDef&>(*member), destination);
    case kIntNode: return GenerateNode(generator, member, context, destination);
    case kClassDefNode:
      if (!static_cast<ClassDef*>(member)->isArray) return;
      if (access.isMemberAccess) return GenerateArrayIntrinsic(generator, access, destination);
      if (IsElementIndex(access)) return GenerateArrayElement(generator, access, destination);
      return GenerateArraySlice(generator, access, destination);
    case kOverloadNode:
      member = static_cast<OverloadNode*>(member)->chosen;
      if (!member) return;
      [[fallthrough]];
    case kFunctionDefNode:
    case kIFunctionDefNode:
      if (!access.isMemberAccess) return GenerateIndexer(generator, access, member, destination);
      if (context && context->kind == kFunctionCallNode)
        return GenerateMethodCall(generator, access, member, static_cast<FunctionCallNode&>(*context), destination);
      GenerateNode(generator, member, nullptr, AccumulatorOf(nullptr));
      DeliverValue(generator, destination.isInline, access.GetType(), destination, 0, -1);
      return;
    default: return;
  }
}

namespace {

void StoreIndexer(Generator& generator, IndexNode& access, FunctionDef& method, INode* value) {
  const bpType& type = method.functionType;
  generator.EmitOp(sBeginCall);
  GenerateObject(generator, access.object.get());
  generator.EmitOp(type.kind == kFuncPtrKind ? sPush : sPushThis);
  const size_t count = type.templateArgs.size();
  GenerateNode(generator, access.selector.get(), nullptr, AccumulatorOf(count > 1 ? &type.templateArgs[1] : nullptr));
  generator.EmitOp(sPush);
  GenerateNode(generator, value, nullptr, AccumulatorOf(count > 2 ? &type.templateArgs[count - 2] : nullptr));
  generator.EmitOp(sPush);
  GenerateNode(generator, &method, &access, AccumulatorOf(nullptr));
  generator.Emit(sCallValue, type.kind == kFuncPtrKind ? 0 : 1);
}

/// a[i] = value of a plain element: the element's address, then the value stored through it.
void StoreArrayElement(Generator& generator, IndexNode& access, INode* value) {
  bpType element = access.valueType;
  element.isRef = 0;
  const uint8_t was = access.wantRef;
  access.wantRef = 1;
  GenerateArrayElement(generator, access, AccumulatorOf(nullptr));
  access.wantRef = was;
  const int32_t address = generator.AllocLocal(8, true);
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(address));
  StoreThroughLocal(generator, address, value, element);
}

void StoreProperty(Generator& generator, IndexNode& access, FieldDef& property, INode* value) {
  generator.EmitOp(sBeginCall);
  const int32_t object = property.isVirtual || property.isOverride ? generator.AllocLocal(8, true) : -1;
  const bpType* objectType = access.object ? access.object->GetType() : nullptr;
  if (!(objectType && objectType->kind == kTypeValueKind) && !property.isStatic) {
    GenerateObject(generator, access.object.get());
    if (object >= 0) generator.Emit(sSaveLocal8, static_cast<uint64_t>(object));
    generator.EmitOp(property.hasThis ? sPushThis : sPush);
  }
  if (property.boundArgument != -1) {
    generator.Emit(sValue, static_cast<uint64_t>(property.boundArgument));
    generator.EmitOp(sPush);
  }
  GenerateNode(generator, value, nullptr, AccumulatorOf(&property.type));
  generator.EmitOp(sPush);
  if (object >= 0) {
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(object));
    generator.Emit(sLoadMemOffset8, 0);
    generator.Emit(sLoadMemOffset8, 8 * static_cast<uint64_t>(property.vtableSlot + 1));
  } else if (property.nativeSetter) {
    generator.EmitPointer(reinterpret_cast<uint64_t>(property.nativeSetter), property.name);
  } else if (FunctionDef* setter = property.Setter()) {
    generator.EmitFunction(*setter);
  }
  generator.Emit(sCallValue, property.hasThis ? 1 : 0);
}

void FieldAddress(Generator& generator, IndexNode& access, VariableDef& field) {
  if (field.isStatic) {
    generator.EmitPointer(reinterpret_cast<uint64_t>(field.staticAddress), field.name);
    return;
  }
  GenerateObject(generator, access.object.get());
  generator.Emit(sAdd, static_cast<uint64_t>(field.offset));
}

/// The property a field's object is read through when that is a struct: a.P.x = v changes a
/// copy, which P's setter then stores.
IndexNode* WrittenBackHolder(IndexNode& access) {
  INode* object = access.object.get();
  if (!object || object->kind != kIndexNode) return nullptr;
  auto* holder = static_cast<IndexNode*>(object);
  const bool property = holder->resolved && holder->resolved->kind == kFieldDefNode;
  return property && holder->valueType.IsInlineStruct() ? holder : nullptr;
}

void StoreField(Generator& generator, IndexNode& access, VariableDef& field, INode* value);

void StoreWrittenBack(Generator& generator, IndexNode& access, IndexNode& holder, VariableDef& field, INode* value) {
  bpType held = holder.valueType;
  held.isRef = 0;
  LocalNode copy;
  copy.type = held;
  copy.localIndex = generator.AllocLocalWithRelease(SlotSize(held), ReleaseRoutine(held, false, false), ReleasedByAddress(held));
  ValueDest into = LocalOf(&copy.type, copy.localIndex);
  into.isInline = 1;
  GenerateNode(generator, &holder, nullptr, into);
  // The field is stored into the copy: the access reads its object from the copy meanwhile.
  NodePtr object = std::move(access.object);
  access.object.reset(&copy);
  StoreField(generator, access, field, value);
  access.object.release();
  access.object = std::move(object);
  GenerateStore(generator, &holder, &copy);
}

void StoreField(Generator& generator, IndexNode& access, VariableDef& field, INode* value) {
  if (IndexNode* holder = WrittenBackHolder(access); holder && !field.isStatic)
    return StoreWrittenBack(generator, access, *holder, field, value);
  const bpType& type = field.type ? *field.type : VoidType;
  const int32_t address = generator.AllocLocal(8, true);
  FieldAddress(generator, access, field);
  generator.Emit(sSaveLocal8, static_cast<uint64_t>(address));
  StoreThroughLocal(generator, address, value, type);
}

}  // namespace

void GenerateMemberStore(Generator& generator, INode* node, INode* value) {
  auto& access = static_cast<IndexNode&>(*node);
  INode* member = access.resolved;
  if (member && member->kind == kOverloadNode) member = static_cast<OverloadNode*>(member)->chosen;
  if (!member) return;
  if (!access.isMemberAccess) {
    if (member->kind == kClassDefNode && static_cast<ClassDef*>(member)->isArray && IsElementIndex(access))
      return StoreArrayElement(generator, access, value);
    if (member->kind == kFunctionDefNode) StoreIndexer(generator, access, static_cast<FunctionDef&>(*member), value);
    return;
  }
  if (member->kind == kFieldDefNode) return StoreProperty(generator, access, static_cast<FieldDef&>(*member), value);
  if (member->kind == kVariableDefNode) return StoreField(generator, access, static_cast<VariableDef&>(*member), value);
}
