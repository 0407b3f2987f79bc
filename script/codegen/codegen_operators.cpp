// The operators of the primitive types, emitted inline from their methods' operator codes:
// MIR instructions, short-circuit logic, negation by swapped labels, remainders of floating
// values, and increments and compound assignments in place.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/routine_words.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_nodes.h"

#include <cmath>

namespace {


bool IsComparison(uint32_t code) { return code >= MIR_EQ && code <= MIR_LDGE; }

const bpType* ParameterType(const FunctionDef& method, size_t index) {
  const std::vector<bpType>& types = method.functionType.templateArgs;
  return index + 1 < types.size() ? &types[index] : nullptr;
}

/// A condition operand of a logical operator: branches itself, or leaves a value for bt/bf.
bool GenerateOperand(MIRGenContext& context, INode* node, MIR_label_t whenTrue, MIR_label_t whenFalse) {
  OpenConditionalScope(context);
  GenRequest request;
  request.expected = &BoolType;
  request.trueLabel = whenTrue;
  request.falseLabel = whenFalse;
  request.destination = kLogicalOperand;
  if (node && GenerateNode(context, *node, request)) return true;
  const MIR_op_t value = context.value;
  CloseConditionalScope(context);
  context.value = value;
  return false;
}

// a && b, a || b: the right operand runs only when the left does not decide.
bool GenerateShortCircuit(MIRGenContext& context, const std::vector<INode*>& operands, bool isAnd,
                          const GenRequest& request) {
  const bool materialised = !request.trueLabel || !request.falseLabel;
  // As an operand of an outer one it branches itself, so it closes the scope opened for it;
  // its own operands open scopes of their own.
  if (!materialised && request.destination == kLogicalOperand) CloseConditionalScope(context);
  MIR_label_t whenTrue = materialised ? MIR_new_label(context.mir) : request.trueLabel;
  MIR_label_t whenFalse = materialised ? MIR_new_label(context.mir) : request.falseLabel;
  MIR_label_t middle = MIR_new_label(context.mir);
  INode* left = operands.empty() ? nullptr : operands[0];
  INode* right = operands.size() > 1 ? operands[1] : nullptr;
  if (!GenerateOperand(context, left, isAnd ? middle : whenTrue, isAnd ? whenFalse : middle))
    Emit(context, isAnd ? MIR_BF : MIR_BT, LabelOp(context, isAnd ? whenFalse : whenTrue), context.value);
  Emit(context, middle);
  if (!GenerateOperand(context, right, whenTrue, whenFalse)) {
    Emit(context, isAnd ? MIR_BT : MIR_BF, LabelOp(context, isAnd ? whenTrue : whenFalse), context.value);
    Emit(context, MIR_JMP, LabelOp(context, isAnd ? whenFalse : whenTrue));
  }
  if (materialised) {
    const MIR_reg_t result = NewRegister(context, "tmpAND");
    MIR_label_t end = MIR_new_label(context.mir);
    Emit(context, whenTrue);
    Emit(context, MIR_MOV, Reg(context, result), Int(context, 1));
    Emit(context, MIR_JMP, LabelOp(context, end));
    Emit(context, whenFalse);
    Emit(context, MIR_MOV, Reg(context, result), Int(context, 0));
    Emit(context, end);
    context.value = Reg(context, result);
    context.owned = 0;
  }
  // As a value it has branched only to its own labels: the consumer sees tmpAND.
  return !materialised;
}

bool GenerateNot(MIRGenContext& context, INode* operand, const GenRequest& request) {
  GenRequest swapped = request;
  swapped.expected = &BoolType;
  std::swap(swapped.trueLabel, swapped.falseLabel);
  if (operand && GenerateNode(context, *operand, swapped)) return true;
  context.owned = 0;
  if (context.value.mode == MIR_OP_INT) {
    context.value = Int(context, context.value.u.i ^ 1);
    return false;
  }
  // Into a register of its own: the operand may be a variable, which must keep its value.
  const MIR_reg_t result = NewRegister(context, "tmp");
  Emit(context, MIR_XOR, Reg(context, result), context.value, Int(context, 1));
  context.value = Reg(context, result);
  return false;
}

float FloatModulo(float a, float b) { return std::fmod(a, b); }
double DoubleModulo(double a, double b) { return std::fmod(a, b); }

void EmitRemainder(MIRGenContext& context, uint32_t code, MIR_op_t result, MIR_op_t a, MIR_op_t b) {
  const bool isFloat = code == kFloatModRoutine;
  const MIR_type_t type = isFloat ? MIR_T_F : MIR_T_D;
  const MIR_op_t callee = isFloat ? ImportByName(context, "FloatModulo", reinterpret_cast<void*>(&FloatModulo))
                                  : ImportByName(context, "fmod", reinterpret_cast<void*>(&DoubleModulo));
  EmitCall(context, GetPrototype(context, type, {type, type}), {callee, result, a, b});
}

/// One step on a value: the instruction of two operands, or the increment of one.
void EmitStep(MIRGenContext& context, uint32_t code, MIR_op_t target, MIR_op_t operand) {
  switch (code) {
    case kIncIntRoutine: return Emit(context, MIR_ADDS, target, target, Int(context, 1));
    case kIncLongRoutine: return Emit(context, MIR_ADD, target, target, Int(context, 1));
    case kDecIntRoutine: return Emit(context, MIR_SUBS, target, target, Int(context, 1));
    case kDecLongRoutine: return Emit(context, MIR_SUB, target, target, Int(context, 1));
    case kFloatModRoutine:
    case kDoubleModRoutine: return EmitRemainder(context, code, target, target, operand);
    default: Emit(context, static_cast<MIR_insn_code_t>(code), target, target, operand);
  }
}

bool IsRegisterVariable(INode* node) {
  if (!node || node->kind != kVarNode) return false;
  auto& name = static_cast<VarNode&>(*node);
  return !name.member && name.localVariable;
}

// x += b, x++: a register variable changes in place; other targets are loaded from their
// address, changed and stored back.
void GenerateInPlace(MIRGenContext& context, const std::vector<INode*>& operands, uint32_t code) {
  INode* target = operands.empty() ? nullptr : operands[0];
  if (!target) return;
  bpType type = *target->GetType();
  type.isRef = 0;
  MIR_op_t operand{};
  auto generateOperand = [&] {
    if (operands.size() < 2 || !operands[1]) return;
    GenRequest request;
    request.expected = &type;
    GenerateNode(context, *operands[1], request);
    operand = context.value;
  };
  if (IsRegisterVariable(target)) {
    const bpType& declared = *static_cast<VarNode&>(*target).localVariable->type;
    type = declared;
    const MIR_op_t reg = Reg(context, LocalRegister(*static_cast<VarNode&>(*target).localVariable));
    generateOperand();
    EmitStep(context, code, reg, operand);
  } else if (IsAccessor(target)) {
    // A property or an emulated indexer reference has no address: its value is read,
    // changed and given back to its setter.
    GenerateByValue(context, *target);
    const MIR_op_t value = Reg(context, NewRegister(context, "tmp", RegisterType(type)));
    EmitMove(context, type, value, context.value);
    generateOperand();
    EmitStep(context, code, value, operand);
    LocalNode local;
    local.localIndex = static_cast<int32_t>(RegisterOf(value));
    local.type = type;
    GenerateNodeStore(context, *target, local);
  } else {
    context.value = GenerateAddress(context, *target);
    const MIR_reg_t base = ValueRegister(context);
    const MIR_op_t value = Reg(context, NewRegister(context, "tmp", RegisterType(type)));
    EmitLoad(context, type.kind, base, 0, value);
    generateOperand();
    EmitStep(context, code, value, operand);
    EmitStore(context, type.kind, base, 0, value);
  }
  context.value = MIR_op_t{};
  context.owned = 0;
}

bool GenerateWithResult(MIRGenContext& context, const std::vector<INode*>& operands, const FunctionDef& method,
                        uint32_t code, const GenRequest& request) {
  const std::vector<bpType>& types = method.functionType.templateArgs;
  const bpType& returned = types.empty() ? VoidType : types.back();
  const MIR_op_t result = Reg(context, NewRegister(context, "tmp", RegisterType(returned)));
  auto generate = [&](size_t index) {
    GenRequest operand;
    operand.expected = ParameterType(method, index);
    if (index < operands.size() && operands[index]) GenerateNode(context, *operands[index], operand);
    return context.value;
  };
  const MIR_op_t a = generate(0);
  context.owned = 0;
  if (operands.size() < 2) {
    EmitUnaryOperation(context, code, result, a);
    context.value = result;
    return false;
  }
  const MIR_op_t b = generate(1);
  context.owned = 0;
  if (code == kFloatModRoutine || code == kDoubleModRoutine) {
    EmitRemainder(context, code, result, a, b);
  } else if (request.trueLabel && request.falseLabel && IsComparison(code)) {
    if (request.destination == kLogicalOperand) CloseConditionalScope(context);
    Emit(context, static_cast<MIR_insn_code_t>(code + (MIR_BEQ - MIR_EQ)), LabelOp(context, request.trueLabel), a, b);
    Emit(context, MIR_JMP, LabelOp(context, request.falseLabel));
    return true;
  } else {
    Emit(context, static_cast<MIR_insn_code_t>(code), result, a, b);
  }
  context.value = result;
  return false;
}

}  // namespace

void EmitUnaryOperation(MIRGenContext& context, uint32_t code, MIR_op_t result, MIR_op_t operand) {
  switch (code) {
    // An int keeps the sign-extended low half of the long, as every 32-bit instruction leaves it.
    case kNarrowLongRoutine: return Emit(context, MIR_ADDS, result, operand, Int(context, 0));
    case kBitNotRoutine: return Emit(context, MIR_XORS, result, operand, Int(context, -1));
    case kIdentityRoutine: return Emit(context, MIR_MOV, result, operand);
    default: Emit(context, static_cast<MIR_insn_code_t>(code), result, operand);
  }
}

uint32_t OperatorCode(const FunctionDef& method) {
  const uintptr_t word = RoutineWord(method.nativeEntry);
  // Word 1 marks the intrinsics the run time binds, not an instruction.
  if (method.nativeEntry == kArrayIntrinsicEntry || !IsInlineWord(word)) return 0;
  return static_cast<uint32_t>(word);
}

bool GenerateOperator(MIRGenContext& context, FunctionCallNode& call, IndexNode& access, FunctionDef& method,
                      const GenRequest& request) {
  std::vector<INode*> operands;
  if (access.GetInstanceNode()) operands.push_back(access.object.get());
  for (NodePtr& argument : call.arguments) operands.push_back(argument.get());
  const uint32_t code = OperatorCode(method);
  switch (code) {
    case kAndRoutine:
    case kOrRoutine: return GenerateShortCircuit(context, operands, code == kAndRoutine, request);
    case kIdentityRoutine: return !operands.empty() && operands[0] && GenerateNode(context, *operands[0], request);
    case kNotRoutine: return GenerateNot(context, operands.empty() ? nullptr : operands[0], request);
    default: break;
  }
  const std::vector<bpType>& types = method.functionType.templateArgs;
  if (!types.empty() && types.back().kind != kVoidKind) return GenerateWithResult(context, operands, method, code, request);
  GenerateInPlace(context, operands, code);
  return false;
}
