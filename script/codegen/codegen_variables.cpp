// Names: locals in registers (spilled to a frame block when passed by reference), parameters,
// engine globals and type names, read and written.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_nodes.h"

namespace {

/// A name bound to a parameter of the function: its register, else 0.
MIR_reg_t ParameterRegister(MIRGenContext& context, const VarNode& name) {
  if (name.localVariable || name.bindingNode || name.globalAddress || name.typeClass || name.enumDef) return 0;
  if (name.type.kind == kVoidKind || name.type.kind == kTypeValueKind) return 0;
  const size_t index = static_cast<size_t>(name.parameterIndex);
  return index < context.parameters.size() ? context.parameters[index] : 0;
}

/// An inline value at its address, copied into the destination block when one is given.
void DeliverInline(MIRGenContext& context, const bpType& type, MIR_reg_t address, const GenRequest& request) {
  context.value = Reg(context, address);
  if (request.destination < 0 || static_cast<MIR_reg_t>(request.destination) == address) return;
  const MIR_op_t destination = Reg(context, static_cast<MIR_reg_t>(request.destination));
  EmitStructClone(context, destination, context.value, type);
  context.value = destination;
}

// A register variable by reference: spilled to a frame block whose address is passed; the
// call reloads the register from there, so that the callee's change is seen.
void SpillVariable(MIRGenContext& context, const bpType& type, MIR_reg_t variable) {
  const int32_t offset = AllocFrameSlot(context, ValueSize(type), MIR_op_t{}, true);
  EmitStore(context, type.kind, context.framePointer, offset, Reg(context, variable));
  const MIR_reg_t stack = FrameAddress(context, offset, "stack");
  AddWriteBack(context, type.kind, variable, offset, stack);
  context.value = Reg(context, stack);
}

bool ReadLocal(MIRGenContext& context, VarNode& name, const GenRequest& request) {
  const VarDefNode& variable = *name.localVariable;
  const bpType& type = variable.type ? *variable.type : VoidType;
  const MIR_reg_t reg = LocalRegister(variable);
  if (IsInlineValue(type)) {
    DeliverInline(context, type, reg, request);
    return false;
  }
  if (name.type.isRef) {
    SpillVariable(context, type, reg);
    return false;
  }
  context.value = Reg(context, reg);
  if (variable.referenceMode == 2) {
    // The check nulls a copy: the variable keeps its weak reference until its scope ends.
    const MIR_reg_t copy = NewRegister(context, "tmp");
    Emit(context, MIR_MOV, Reg(context, copy), context.value);
    context.value = Reg(context, copy);
    EmitWeakReadCheck(context, context.value, &type);
  }
  AdjustToInterface(context, type, request.expected, true);
  return false;
}

bool ReadLoopVariable(MIRGenContext& context, VarNode& name, const GenRequest& request) {
  const MIR_reg_t reg = LoopRegister(context, *name.bindingNode);
  context.value = reg ? Reg(context, reg) : MIR_op_t{};
  if (reg && IsInlineValue(name.type)) DeliverInline(context, name.type, reg, request);
  else if (reg) AdjustToInterface(context, name.type, request.expected, true);
  return false;
}

bool ReadParameter(MIRGenContext& context, VarNode& name, MIR_reg_t reg, const GenRequest& request) {
  const bpType& type = name.type;
  if (type.IsInlineStruct()) {
    DeliverInline(context, type, reg, request);
    return false;
  }
  context.value = Reg(context, reg);
  if (name.dereferences) {
    const MIR_op_t loaded = ResultOperand(context, type, request.destination, "tmp", true);
    EmitLoad(context, type.kind, reg, 0, loaded);
    context.value = loaded;
  }
  AdjustToInterface(context, type, request.expected, true);
  return false;
}

bool GenerateName(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& name = static_cast<VarNode&>(node);
  if (name.member) return GenerateNode(context, *name.member, request);
  context.owned = 0;
  if (name.localVariable) return ReadLocal(context, name, request);
  if (name.bindingNode && name.bindingNode->kind == kForeachNode) return ReadLoopVariable(context, name, request);
  if (name.globalAddress) {
    context.value = Int(context, static_cast<int64_t>(name.globalAddress));
    AdjustToInterface(context, name.type, request.expected, true);
    return false;
  }
  if (name.type.kind == kTypeValueKind) {
    // A type as a value: its descriptor word, the class definition or an enum's own.
    const void* word = name.enumDef ? static_cast<const void*>(name.enumDef) : name.type.definition;
    context.value = Int(context, reinterpret_cast<int64_t>(word));
    return false;
  }
  if (const MIR_reg_t parameter = ParameterRegister(context, name)) return ReadParameter(context, name, parameter, request);
  context.value = MIR_op_t{};
  return false;
}

/// Stores through a by-reference slot take the argument width: bool and byte one byte.
MIR_type_t SlotStoreType(const bpType& type) {
  bpType plain = type;
  plain.isRef = 0;
  const MIR_type_t argument = ArgumentType(plain);
  return argument == MIR_T_P ? MIR_T_I64 : argument;
}

void StoreName(MIRGenContext& context, INode& target, INode& value) {
  auto& name = static_cast<VarNode&>(target);
  if (name.member) return GenerateNodeStore(context, *name.member, value);
  bpType type = name.localVariable && name.localVariable->type ? *name.localVariable->type : name.type;
  const bool throughPointer = !name.localVariable && (name.type.isRef || name.dereferences);
  type.isRef = 0;
  if (IsInlineValue(type)) return;
  const MIR_reg_t reg = name.localVariable ? LocalRegister(*name.localVariable) : ParameterRegister(context, name);
  GenRequest request;
  request.expected = &type;
  GenerateNode(context, value, request);
  if (!reg || context.value.mode == MIR_OP_UNDEF) return;
  if (throughPointer) {
    const MIR_type_t store = SlotStoreType(type);
    const MIR_insn_code_t code = store == MIR_T_F ? MIR_FMOV : store == MIR_T_D ? MIR_DMOV : MIR_MOV;
    Emit(context, code, Mem(context, store, reg, 0), context.value);
    return;
  }
  if (RegisterOf(context.value) != reg) EmitMove(context, type, Reg(context, reg), context.value);
}

}  // namespace

void InstallVariableNodeGenerators() { SetNodeGenerator(kVarNode, GenerateName, StoreName); }
