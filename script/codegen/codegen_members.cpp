// Member and index access: fields of script classes and structs (instance and static), the
// accessors of engine fields and properties, array members, elements and slices, indexers and
// enum constants, read and written.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_nodes.h"
#include "script/runtime/arrays.h"

namespace {

bool ThroughType(const IndexNode& access) {
  const bpType* type = access.object ? access.object->GetType() : nullptr;
  return !type || type->kind == kTypeValueKind;
}

bpType Plain(const bpType& type) {
  bpType plain = type;
  plain.isRef = 0;
  return plain;
}

/// The object in a register, null-checked; 0 when the access goes through a type.
MIR_reg_t ObjectRegister(MIRGenContext& context, IndexNode& access) {
  if (ThroughType(access)) return 0;
  GenerateChecked(context, *access.object);
  return context.value.mode == MIR_OP_UNDEF ? 0 : ValueRegister(context);
}

/// The register of a struct's value kept for a write-back, or of the object otherwise.
struct HeldObject {
  MIR_reg_t reg = 0;
  bool writeBack = false;
};

HeldObject HoldObject(MIRGenContext& context, IndexNode& access) {
  if (ThroughType(access)) return {};
  if (!IsWrittenBack(access.object.get())) return {ObjectRegister(context, access), false};
  GenerateByValue(context, *access.object);
  const MIR_reg_t reg = ValueRegister(context);
  if (NeedsNullCheck(Plain(*access.object->GetType()))) EmitNullCheck(context, Reg(context, reg));
  return {reg, true};
}

/// Stores the changed value back through the object's own storage (its setter).
void WriteBack(MIRGenContext& context, IndexNode& access, const HeldObject& held) {
  if (!held.writeBack) return;
  LocalNode local;
  local.localIndex = static_cast<int32_t>(held.reg);
  local.type = Plain(*access.object->GetType());
  GenerateNodeStore(context, *access.object, local);
}

}  // namespace

MIR_reg_t ElementAddress(MIRGenContext& context, MIR_reg_t array, MIR_op_t index, int32_t size, const char* prefix) {
  const MIR_reg_t address = NewRegister(context, prefix);
  Emit(context, MIR_MUL, Reg(context, address), index, Int(context, size));
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, address), Int(context, 24));
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, address), Reg(context, array));
  return address;
}

namespace {

/// The array and the index, after the null and range checks.
MIR_op_t CheckedIndex(MIRGenContext& context, IndexNode& access, MIR_reg_t& array) {
  array = ObjectRegister(context, access);
  GenRequest index;
  index.expected = &IntType;
  GenerateNode(context, *access.selector, index);
  const MIR_op_t position = context.value;
  EmitRangeCheck(context, position, array);
  return position;
}

void ReadArray(MIRGenContext& context, IndexNode& access, const ClassDef& array, const GenRequest& request) {
  context.owned = 0;
  if (access.isMemberAccess) {
    const MIR_reg_t object = ObjectRegister(context, access);
    const MIR_op_t result = ResultOperand(context, access.valueType, request.destination, "arridx", true);
    if (access.valueType.kind == kNativePtrKind) Emit(context, MIR_ADD, result, Reg(context, object), Int(context, 24));
    else Emit(context, MIR_MOV, result, Mem(context, MIR_T_I64, object, 16));
    context.value = result;
    return;
  }
  if (access.selector->GetType()->kind == kRangeKind) {
    const MIR_op_t result = ResultOperand(context, access.valueType, request.destination);
    const MIR_op_t routine = ImportByName(context, "ArrayRange", reinterpret_cast<void*>(&ArrayRange));
    const MIR_reg_t object = ObjectRegister(context, access);
    GenerateNode(context, *access.selector);
    EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_P, MIR_T_P}), {routine, result, Reg(context, object), context.value});
    context.value = result;
    context.owned = 1;
    return;
  }
  MIR_reg_t object = 0;
  const MIR_op_t index = CheckedIndex(context, access, object);
  const bpType& element = array.elementType;
  if (IsInlineValue(element)) {
    const MIR_reg_t address = ElementAddress(context, object, index, array.elementSize, "stp");
    context.value = Reg(context, address);
    if (request.destination >= 0 && !access.valueType.isRef) {
      const MIR_op_t destination = Reg(context, static_cast<MIR_reg_t>(request.destination));
      EmitStructClone(context, destination, context.value, element);
      context.value = destination;
    }
    context.owned = 0;
    return;
  }
  const MIR_reg_t address = ElementAddress(context, object, index, array.elementSize, "arridx");
  if (access.valueType.isRef) {
    context.value = Reg(context, address);
    return;
  }
  const MIR_op_t result = ResultOperand(context, element, request.destination, "arridx", true);
  EmitLoad(context, element.kind, address, 0, result);
  context.value = result;
  context.owned = 0;
}

MIR_reg_t StaticOrInstance(MIRGenContext& context, IndexNode& access, const VariableDef& field, int64_t& displacement) {
  displacement = field.isStatic ? 0 : field.offset;
  return field.isStatic ? StaticFieldAddress(context, field) : ObjectRegister(context, access);
}

void ReadField(MIRGenContext& context, IndexNode& access, const VariableDef& field, const GenRequest& request) {
  const bpType& type = field.type ? *field.type : VoidType;
  int64_t displacement = 0;
  const MIR_reg_t base = StaticOrInstance(context, access, field, displacement);
  context.owned = 0;
  const bool byReference = access.valueType.isRef != 0;
  const bool inPlace = byReference || (IsInlineValue(type) && request.destination < 0);
  if (inPlace) {
    const MIR_op_t result = ResultOperand(context, access.valueType, byReference ? request.destination : kNoDestination, "objvar", true);
    Emit(context, MIR_ADD, result, Reg(context, base), Int(context, displacement));
    context.value = result;
  } else if (IsInlineValue(type)) {
    const MIR_reg_t source = NewRegister(context, "tmp");
    Emit(context, MIR_ADD, Reg(context, source), Reg(context, base), Int(context, displacement));
    const MIR_op_t destination = Reg(context, static_cast<MIR_reg_t>(request.destination));
    EmitStructClone(context, destination, Reg(context, source), type);
    context.value = destination;
  } else {
    // Borrowed like instance fields: the static block keeps its own reference.
    const MIR_op_t result = ResultOperand(context, type, request.destination, "objvar", true);
    EmitLoad(context, type.kind, base, displacement, result);
    context.value = result;
    if (field.referenceMode == 2) EmitWeakReadCheck(context, result, &type);
  }
  AdjustToInterface(context, type, request.expected, false);
}

/// The getter or setter of a property: a virtual slot, a native routine or a script method.
MIR_op_t FieldAccessorCallee(MIRGenContext& context, const FieldDef& property, MIR_reg_t object, bool setter) {
  if ((property.isVirtual || property.isOverride) && object && property.vtableSlot >= 0) {
    const MIR_reg_t table = NewRegister(context, "vptr");
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, object));
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, table, 8 * int64_t{property.vtableSlot + (setter ? 1 : 0)}));
    return Reg(context, table);
  }
  if (void* native = setter ? property.nativeSetter : property.nativeGetter) return Int(context, reinterpret_cast<int64_t>(native));
  FunctionDef* method = setter ? property.Setter() : property.Getter();
  return method ? CalleeOperand(context, *method, 0) : MIR_op_t{};
}

/// The accessor's function type: the object (none for a static property), the field id, then
/// the value.
bpType AccessorType(const bpType* objectType, const FieldDef& property, const bpType& value, bool setter) {
  bpType type(objectType ? kMemFuncPtrKind : kFuncPtrKind);
  if (objectType) type.templateArgs.push_back(Plain(*objectType));
  if (property.boundArgument != -1) type.templateArgs.push_back(IntType);
  if (setter) type.templateArgs.push_back(value);
  type.templateArgs.push_back(setter ? VoidType : value);
  return type;
}

const bpType* AccessedObjectType(const IndexNode& access, MIR_reg_t object) {
  return object ? access.object->GetType() : nullptr;
}

void ReadProperty(MIRGenContext& context, IndexNode& access, const FieldDef& property, const GenRequest& request) {
  const uint8_t wasRef = access.valueType.isRef;
  access.valueType.isRef = 0;
  const bpType type = access.valueType;
  const MIR_op_t result = ResultOperand(context, type, request.destination, "ret");
  const MIR_reg_t object = property.isStatic ? 0 : ObjectRegister(context, access);
  EmitGetterCall(context, property, object, AccessedObjectType(access, object), type, result);
  access.valueType.isRef = wasRef;
  context.value = result;
  context.owned = type.IsRefCounted() ? 1 : 0;
  AdjustToInterface(context, type, request.expected, false);
}

void ReadIndexer(MIRGenContext& context, IndexNode& access, INode& method, const GenRequest& request) {
  INode& callee = access.getter ? *access.getter : method;
  const bpType& functionType = *callee.GetType();
  const bpType type = access.getter ? Plain(access.valueType) : access.valueType;
  const MIR_op_t result = ResultOperand(context, type, request.destination, "fret");
  const MIR_reg_t object = ObjectRegister(context, access);
  std::vector<MIR_op_t> operands{MIR_op_t{}};
  if (result.mode != MIR_OP_UNDEF) operands.push_back(result);
  if (object) operands.push_back(Reg(context, object));
  GenRequest index;
  const size_t position = object ? 1 : 0;
  if (position + 1 < functionType.templateArgs.size()) index.expected = &functionType.templateArgs[position];
  GenerateNode(context, *access.selector, index);
  operands.push_back(context.value);
  operands[0] = CalleeOperand(context, callee, object);
  if (operands[0].mode != MIR_OP_UNDEF) EmitCall(context, PrototypeOfFunctionType(context, functionType), operands);
  context.value = result;
  context.owned = type.IsRefCounted() && !type.isRef ? 1 : 0;
  AdjustToInterface(context, type, request.expected, false);
}

INode* Indexer(INode* resolved) {
  if (resolved && resolved->kind == kOverloadNode) resolved = static_cast<OverloadNode&>(*resolved).chosen;
  return resolved && (resolved->kind == kFunctionDefNode || resolved->kind == kIFunctionDefNode) ? resolved : nullptr;
}

const ClassDef* AccessedArray(const IndexNode& access) {
  const INode* resolved = access.resolved;
  return resolved && resolved->kind == kClassDefNode && static_cast<const ClassDef*>(resolved)->isArray
             ? static_cast<const ClassDef*>(resolved)
             : nullptr;
}

bool GenerateMember(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& access = static_cast<IndexNode&>(node);
  if (access.lowered) return GenerateNode(context, *access.lowered, request);
  context.value = MIR_op_t{};
  context.owned = 0;
  INode* resolved = access.resolved;
  if (!resolved) return false;
  if (const ClassDef* array = AccessedArray(access)) {
    ReadArray(context, access, *array, request);
  } else if (INode* method = Indexer(resolved)) {
    if (!access.isMemberAccess) ReadIndexer(context, access, *method, request);
    // A method taken as a value (F.Twice, or Twice inside F): its code's address.
    else if (method->kind == kFunctionDefNode) context.value = CalleeOperand(context, *method, 0);
  } else if (resolved->kind == kIntNode) {
    return GenerateNode(context, *resolved, request);
  } else if (resolved->kind == kVariableDefNode && access.isMemberAccess) {
    ReadField(context, access, static_cast<VariableDef&>(*resolved), request);
  } else if (resolved->kind == kFieldDefNode && access.isMemberAccess) {
    ReadProperty(context, access, static_cast<FieldDef&>(*resolved), request);
  }
  return false;
}

MIR_op_t GenerateValue(MIRGenContext& context, INode& value, const bpType* expected) {
  GenRequest request;
  request.expected = expected;
  GenerateNode(context, value, request);
  return context.value;
}

void StoreElement(MIRGenContext& context, IndexNode& access, const ClassDef& array, INode& value) {
  MIR_reg_t object = 0;
  const MIR_op_t index = CheckedIndex(context, access, object);
  const bpType& element = array.elementType;
  if (IsInlineValue(element)) return;
  const MIR_op_t stored = GenerateValue(context, value, &element);
  if (element.IsRefCounted()) {
    if (!context.owned || !TakeStatementTemporary(context, stored)) EmitAcquire(context, stored, false, &element);
  }
  const MIR_reg_t address = ElementAddress(context, object, index, array.elementSize, "arridx");
  EmitStore(context, element.kind, address, 0, stored);
}

void StoreIndexer(MIRGenContext& context, IndexNode& access, INode& method, INode& value) {
  const bpType& functionType = *method.GetType();
  const HeldObject held = HoldObject(context, access);
  std::vector<MIR_op_t> operands{MIR_op_t{}};
  if (held.reg) operands.push_back(Reg(context, held.reg));
  const size_t first = held.reg ? 1 : 0;
  const std::vector<bpType>& types = functionType.templateArgs;
  operands.push_back(GenerateValue(context, *access.selector, first + 1 < types.size() ? &types[first] : nullptr));
  operands.push_back(GenerateValue(context, value, first + 2 < types.size() ? &types[first + 1] : nullptr));
  operands[0] = CalleeOperand(context, method, held.reg);
  if (operands[0].mode != MIR_OP_UNDEF) EmitCall(context, PrototypeOfFunctionType(context, functionType), operands);
  // A struct reached through an engine field's getter goes back through its setter.
  WriteBack(context, access, held);
}

void StoreField(MIRGenContext& context, IndexNode& access, const VariableDef& field, INode& value) {
  const bpType& type = field.type ? *field.type : VoidType;
  if (field.isStatic) {
    const MIR_reg_t address = StaticFieldAddress(context, field);
    EmitStore(context, type.kind, address, 0, GenerateValue(context, value, &type));
    return;
  }
  const HeldObject held = HoldObject(context, access);
  if (!held.reg) return;
  EmitStore(context, type.kind, held.reg, field.offset, GenerateValue(context, value, &type));
  WriteBack(context, access, held);
}

void StoreProperty(MIRGenContext& context, IndexNode& access, const FieldDef& property, INode& value) {
  const bpType type = Plain(property.type);
  const MIR_reg_t object = property.isStatic ? 0 : ObjectRegister(context, access);
  std::vector<MIR_op_t> operands{MIR_op_t{}};
  if (object) operands.push_back(Reg(context, object));
  if (property.boundArgument != -1) operands.push_back(Int(context, property.boundArgument));
  operands.push_back(GenerateValue(context, value, &type));
  operands[0] = FieldAccessorCallee(context, property, object, true);
  if (operands[0].mode != MIR_OP_UNDEF)
    EmitCall(context, PrototypeOfFunctionType(context, AccessorType(AccessedObjectType(access, object), property, type, true)),
             operands);
}

void StoreMember(MIRGenContext& context, INode& target, INode& value) {
  auto& access = static_cast<IndexNode&>(target);
  INode* resolved = access.resolved;
  if (!resolved || access.lowered) return;
  if (const ClassDef* array = AccessedArray(access)) {
    if (!access.isMemberAccess) StoreElement(context, access, *array, value);
  } else if (INode* method = Indexer(resolved)) {
    if (!access.isMemberAccess) StoreIndexer(context, access, *method, value);
  } else if (resolved->kind == kVariableDefNode && access.isMemberAccess) {
    StoreField(context, access, static_cast<VariableDef&>(*resolved), value);
  } else if (resolved->kind == kFieldDefNode && access.isMemberAccess) {
    StoreProperty(context, access, static_cast<FieldDef&>(*resolved), value);
  }
  context.value = MIR_op_t{};
}

}  // namespace

void EmitGetterCall(MIRGenContext& context, const FieldDef& property, MIR_reg_t object, const bpType* objectType,
                    const bpType& value, MIR_op_t result) {
  const MIR_op_t callee = FieldAccessorCallee(context, property, object, false);
  std::vector<MIR_op_t> operands{callee};
  if (result.mode != MIR_OP_UNDEF) operands.push_back(result);
  if (object) operands.push_back(Reg(context, object));
  if (property.boundArgument != -1) operands.push_back(Int(context, property.boundArgument));
  if (callee.mode != MIR_OP_UNDEF)
    EmitCall(context, PrototypeOfFunctionType(context, AccessorType(objectType, property, value, false)), operands);
}

void InstallMemberNodeGenerators() { SetNodeGenerator(kIndexNode, GenerateMember, StoreMember); }
