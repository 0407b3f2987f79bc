// The first forms of names, fields, direct calls, returns and assignments of counted values:
// locals and parameters, fields of an object or a class, calls of methods and functions bound
// at check time. Member access, calls and operators in full replace these entries.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_nodes.h"
#include "script/codegen/mir_gen_context.h"

namespace {

FunctionDef* BoundFunction(INode* node) {
  if (node && node->kind == kOverloadNode) node = static_cast<OverloadNode&>(*node).chosen;
  return node && node->kind == kFunctionDefNode ? static_cast<FunctionDef*>(node) : nullptr;
}

VariableDef* BoundField(const IndexNode& access) {
  return access.isMemberAccess && access.resolved && access.resolved->kind == kVariableDefNode
             ? static_cast<VariableDef*>(access.resolved)
             : nullptr;
}

bool IsWeakVariable(const INode& node) {
  if (node.kind == kVarNode) {
    auto& name = static_cast<const VarNode&>(node);
    if (name.member) return IsWeakVariable(*name.member);
    return name.localVariable && name.localVariable->referenceMode == 2;
  }
  const VariableDef* field = node.kind == kIndexNode ? BoundField(static_cast<const IndexNode&>(node)) : nullptr;
  return field && field->referenceMode == 2;
}

/// The object of a member access in a register, null-checked; 0 for a static access.
MIR_reg_t ObjectRegister(MIRGenContext& context, IndexNode& access) {
  INode* object = access.GetInstanceNode();
  if (!object) return 0;
  GenerateNode(context, *object);
  const MIR_reg_t reg = ValueRegister(context);
  EmitNullCheck(context, Reg(context, reg));
  return reg;
}

/// Where a field or element lies: a register and a displacement from it.
struct Slot {
  MIR_reg_t base = 0;
  int64_t displacement = 0;
};

Slot FieldSlot(MIRGenContext& context, IndexNode& access, const VariableDef& field) {
  if (field.isStatic) return {StaticFieldAddress(context, field), 0};
  return {ObjectRegister(context, access), field.offset};
}

/// The slot's address in one register.
MIR_reg_t SlotAddress(MIRGenContext& context, const Slot& slot) {
  if (!slot.base || !slot.displacement) return slot.base;
  const MIR_reg_t address = NewRegister(context, "tmp");
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, slot.base), Int(context, slot.displacement));
  return address;
}

/// A name bound to a parameter of the function: its register, else 0.
MIR_reg_t ParameterRegister(MIRGenContext& context, const VarNode& name) {
  if (name.localVariable || name.bindingNode || name.globalAddress || name.typeClass || name.enumDef) return 0;
  if (name.type.kind == kVoidKind || name.type.kind == kTypeValueKind) return 0;
  const size_t index = static_cast<size_t>(name.parameterIndex);
  return index < context.parameters.size() ? context.parameters[index] : 0;
}

ClassDef* IndexedArray(const IndexNode& access) {
  if (access.isMemberAccess || !access.resolved || access.resolved->kind != kClassDefNode) return nullptr;
  auto* array = static_cast<ClassDef*>(access.resolved);
  return array->isArray && access.selector && access.selector->GetType()->kind == kIntKind ? array : nullptr;
}

/// An element's slot, after the null and range checks.
Slot ElementSlot(MIRGenContext& context, IndexNode& access, const ClassDef& array) {
  GenerateNode(context, *access.object);
  const MIR_reg_t object = ValueRegister(context);
  EmitNullCheck(context, Reg(context, object));
  GenRequest index;
  index.expected = &IntType;
  GenerateNode(context, *access.selector, index);
  const MIR_reg_t position = ValueRegister(context, "index");
  EmitRangeCheck(context, Reg(context, position), object);
  const MIR_reg_t address = NewRegister(context, "arridx");
  Emit(context, MIR_MUL, Reg(context, address), Reg(context, position), Int(context, array.elementSize));
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, address), Reg(context, object));
  return {address, 24};
}

/// The storage of a field or element, with the type it holds; no base for other accesses.
Slot AccessSlot(MIRGenContext& context, IndexNode& access, const bpType*& type, bool& weak) {
  weak = false;
  if (const ClassDef* array = IndexedArray(access)) {
    type = &array->elementType;
    return ElementSlot(context, access, *array);
  }
  const VariableDef* field = BoundField(access);
  if (!field || !field->type) return {};
  type = field->type.get();
  weak = field->referenceMode == 2;
  return FieldSlot(context, access, *field);
}

void ReadWeakCopy(MIRGenContext& context, bool weak) {
  if (!weak) return;
  const MIR_reg_t copy = NewRegister(context, "tmp");
  Emit(context, MIR_MOV, Reg(context, copy), context.value);
  context.value = Reg(context, copy);
  EmitWeakReadCheck(context, context.value);
}

bool GenerateName(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& name = static_cast<VarNode&>(node);
  if (name.member) return GenerateNode(context, *name.member, request);
  context.owned = 0;
  const bpType& type = *name.GetType();
  if (name.localVariable) {
    context.value = Reg(context, LocalRegister(*name.localVariable));
    ReadWeakCopy(context, name.localVariable->referenceMode == 2);
    return false;
  }
  if (name.globalAddress) {
    context.value = Int(context, static_cast<int64_t>(name.globalAddress));
    return false;
  }
  if (const MIR_reg_t parameter = ParameterRegister(context, name)) {
    context.value = Reg(context, parameter);
    if (name.dereferences) {
      const MIR_reg_t loaded = NewRegister(context, "tmp", RegisterType(type));
      EmitLoad(context, type.kind, parameter, 0, Reg(context, loaded));
      context.value = Reg(context, loaded);
    }
    return false;
  }
  context.value = MIR_op_t{};
  return false;
}

bool GenerateMember(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& access = static_cast<IndexNode&>(node);
  const bpType* held = nullptr;
  bool weak = false;
  const Slot slot = AccessSlot(context, access, held, weak);
  context.owned = 0;
  if (!slot.base) {
    context.value = MIR_op_t{};
    return false;
  }
  const bpType& type = *held;
  if (IsInlineValue(type)) {
    context.value = Reg(context, SlotAddress(context, slot));
    return false;
  }
  const MIR_reg_t value = request.destination >= 0 ? static_cast<MIR_reg_t>(request.destination)
                                                    : NewRegister(context, "tmp", RegisterType(type));
  EmitLoad(context, type.kind, slot.base, slot.displacement, Reg(context, value));
  context.value = Reg(context, value);
  if (weak) EmitWeakReadCheck(context, context.value, &type);
  return false;
}

void StoreName(MIRGenContext& context, INode& target, INode& value) {
  auto& name = static_cast<VarNode&>(target);
  if (name.member) return GenerateNodeStore(context, *name.member, value);
  const bpType& type = *name.GetType();
  GenRequest request;
  request.expected = &type;
  GenerateNode(context, value, request);
  MIR_reg_t reg = 0;
  if (name.localVariable) reg = LocalRegister(*name.localVariable);
  else reg = ParameterRegister(context, name);
  if (!reg || context.value.mode == MIR_OP_UNDEF) return;
  if (name.dereferences) return EmitStore(context, type.kind, reg, 0, context.value);
  const MIR_type_t registerType = RegisterType(type);
  Emit(context, registerType == MIR_T_F ? MIR_FMOV : registerType == MIR_T_D ? MIR_DMOV : MIR_MOV, Reg(context, reg),
       context.value);
}

void StoreMember(MIRGenContext& context, INode& target, INode& value) {
  const bpType* type = nullptr;
  bool weak = false;
  const Slot slot = AccessSlot(context, static_cast<IndexNode&>(target), type, weak);
  if (!slot.base) return;
  GenRequest request;
  request.expected = type;
  GenerateNode(context, value, request);
  if (context.value.mode != MIR_OP_UNDEF) EmitStore(context, type->kind, slot.base, slot.displacement, context.value);
}

/// The slot of a counted target: a field's address, or a register variable spilled to a frame
/// block that the call's write-back reloads.
MIR_reg_t CountedSlot(MIRGenContext& context, INode& target) {
  if (target.kind == kVarNode && static_cast<VarNode&>(target).member)
    return CountedSlot(context, *static_cast<VarNode&>(target).member);
  if (target.kind == kIndexNode) {
    const bpType* type = nullptr;
    bool weak = false;
    return SlotAddress(context, AccessSlot(context, static_cast<IndexNode&>(target), type, weak));
  }
  if (target.kind != kVarNode || !static_cast<VarNode&>(target).localVariable) return 0;
  const MIR_reg_t variable = LocalRegister(*static_cast<VarNode&>(target).localVariable);
  const int32_t offset = AllocFrameSlot(context, 8, MIR_op_t{}, true);
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, context.framePointer, offset), Reg(context, variable));
  const MIR_reg_t pointer = FrameAddress(context, offset, "tmp");
  AddWriteBack(context, kLongKind, variable, offset, pointer);
  return pointer;
}

bool GenerateAssign(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& assignment = static_cast<AssignNode&>(node);
  if (!assignment.target || !assignment.value) return false;
  INode& target = *assignment.target;
  bpType type = *target.GetType();
  type.isRef = 0;
  if (!type.IsRefCounted()) {
    if (!type.IsInlineStruct()) GenerateNodeStore(context, target, *assignment.value);
    context.value = MIR_op_t{};
    return false;
  }
  const MIR_reg_t slot = CountedSlot(context, target);
  if (!slot) return false;
  GenRequest request;
  request.expected = &type;
  GenerateNode(context, *assignment.value, request);
  const MIR_op_t routine = RuntimeImport(context, IsWeakVariable(target) ? "ObjectAssignWeak" : "ObjectAssign");
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_I64, MIR_T_P}), {routine, Reg(context, slot), context.value});
  context.value = MIR_op_t{};
  return false;
}

bool GenerateCall(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& call = static_cast<FunctionCallNode&>(node);
  INode* callee = call.callee.get();
  if (callee && callee->kind == kVarNode && static_cast<VarNode*>(callee)->member)
    callee = static_cast<VarNode*>(callee)->member.get();
  if (!callee) return false;
  std::vector<MIR_op_t> operands;
  bpType functionType = call.functionType;
  MIR_reg_t object = 0;
  FunctionDef* function = nullptr;
  if (callee->kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(*callee);
    function = BoundFunction(access.resolved);
    if (!function) return false;
    object = ObjectRegister(context, access);
    functionType = function->functionType;
    operands.push_back(CalleeOperand(context, *function, object));
  } else {
    GenerateNode(context, *callee);
    operands.push_back(context.value);
  }
  const std::vector<bpType>& types = functionType.templateArgs;
  const bpType returned = types.empty() ? VoidType : types.back();
  const MIR_op_t result = ResultOperand(context, returned, request.destination);
  if (result.mode != MIR_OP_UNDEF) operands.push_back(result);
  if (object) operands.push_back(Reg(context, object));
  const size_t first = object ? 1 : 0;
  for (size_t n = 0; n < call.arguments.size(); ++n) {
    GenRequest argument;
    if (first + n + 1 < types.size()) argument.expected = &types[first + n];
    if (call.arguments[n]) GenerateNode(context, *call.arguments[n], argument);
    operands.push_back(context.value);
  }
  EmitCall(context, PrototypeOfFunctionType(context, functionType), operands);
  context.value = result;
  context.owned = returned.IsRefCounted() && !returned.isRef ? 1 : 0;
  return false;
}

bool GenerateReturn(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& statement = static_cast<ReturnNode&>(node);
  MIR_op_t value{};
  if (statement.value) {
    GenRequest request;
    request.expected = &context.returnType;
    if (IsInlineValue(context.returnType)) request.destination = context.resultPointer;
    GenerateNode(context, *statement.value, request);
    value = context.value;
    if (context.returnType.IsRefCounted() && !context.returnType.isRef) {
      if (context.owned) TakeStatementTemporary(context, value);
      else EmitAcquire(context, value, false, &context.returnType);
    }
  }
  EmitFunctionCleanup(context);
  if (IsInlineValue(context.returnType) || value.mode == MIR_OP_UNDEF) Emit(context, MIR_new_ret_insn(context.mir, 0));
  else Emit(context, MIR_new_ret_insn(context.mir, 1, value));
  context.value = MIR_op_t{};
  return false;
}

}  // namespace

void InstallAccessNodeGenerators() {
  SetNodeGenerator(kVarNode, GenerateName, StoreName);
  SetNodeGenerator(kIndexNode, GenerateMember, StoreMember);
  SetNodeGenerator(kAssignNode, GenerateAssign);
  SetNodeGenerator(kFunctionCallNode, GenerateCall);
  SetNodeGenerator(kReturnNode, GenerateReturn);
}
