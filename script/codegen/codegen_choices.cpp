// The conditional expression, read and stored, and value ?? fallback.
#include "script/ast/expression_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_control.h"
#include "script/codegen/codegen_nodes.h"

namespace {

/// The node's type as a value: a choice between assignable names yields what they hold.
bpType ValueType(INode& node) {
  bpType type = *node.GetType();
  type.isRef = 0;
  return type;
}

/// One alternative into the result, which then holds a reference of its own to a counted value.
void GenerateAlternative(MIRGenContext& context, INode* alternative, const bpType& type, MIR_op_t result) {
  OpenConditionalScope(context);
  const bool counted = type.IsRefCounted() && !type.isRef;
  GenRequest request;
  request.expected = &type;
  // A counted value comes to a register of its own: the result's reference is taken from it.
  if (RegisterOf(result) && !counted) request.destination = RegisterOf(result);
  context.value = MIR_op_t{};
  context.owned = 0;
  if (alternative) GenerateNode(context, *alternative, request);
  const MIR_op_t value = context.value;
  if (result.mode != MIR_OP_UNDEF && value.mode != MIR_OP_UNDEF) {
    const bool landed = RegisterOf(value) == RegisterOf(result);
    if (counted) EmitAcquire(context, value, false, &type);
    if (!landed && IsInlineValue(type)) EmitStructClone(context, result, value, type);
    else if (!landed) EmitMove(context, type, result, value);
  }
  CloseConditionalScope(context);
}

bool GenerateTernary(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& choice = static_cast<TernaryNode&>(node);
  const bpType type = ValueType(node);
  const MIR_op_t result = ResultOperand(context, type, request.destination);
  MIR_label_t whenTrue = MIR_new_label(context.mir);
  MIR_label_t whenFalse = MIR_new_label(context.mir);
  MIR_label_t end = MIR_new_label(context.mir);
  GenerateCondition(context, choice.condition.get(), whenTrue, whenFalse);
  Emit(context, whenTrue);
  GenerateAlternative(context, choice.whenTrue.get(), type, result);
  Emit(context, MIR_JMP, LabelOp(context, end));
  Emit(context, whenFalse);
  GenerateAlternative(context, choice.whenFalse.get(), type, result);
  Emit(context, end);
  context.value = result;
  context.owned = result.mode == MIR_OP_UNDEF ? 0 : 1;
  if (result.mode != MIR_OP_UNDEF) AdjustToInterface(context, type, request.expected, false);
  return false;
}

/// (c ? a : b) = v: one of the two is written.
void StoreTernary(MIRGenContext& context, INode& target, INode& value) {
  auto& choice = static_cast<TernaryNode&>(target);
  MIR_label_t whenTrue = MIR_new_label(context.mir);
  MIR_label_t whenFalse = MIR_new_label(context.mir);
  MIR_label_t end = MIR_new_label(context.mir);
  GenerateCondition(context, choice.condition.get(), whenTrue, whenFalse);
  for (INode* alternative : {choice.whenTrue.get(), choice.whenFalse.get()}) {
    Emit(context, alternative == choice.whenTrue.get() ? whenTrue : whenFalse);
    OpenConditionalScope(context);
    if (alternative) GenerateNodeStore(context, *alternative, value);
    CloseConditionalScope(context);
    if (alternative == choice.whenTrue.get()) Emit(context, MIR_JMP, LabelOp(context, end));
  }
  Emit(context, end);
  context.value = MIR_op_t{};
  context.owned = 0;
}

bool GenerateOpt(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& choice = static_cast<OptNode&>(node);
  const bpType type = ValueType(node);
  if (IsInlineValue(type) || type.kind == kVoidKind) {
    // Only references can be null: the value stands.
    return choice.value && GenerateNode(context, *choice.value, request);
  }
  const MIR_op_t result = ResultOperand(context, type, request.destination);
  MIR_label_t end = MIR_new_label(context.mir);
  GenerateAlternative(context, choice.value.get(), type, result);
  Emit(context, MIR_BNE, LabelOp(context, end), result, Int(context, 0));
  GenerateAlternative(context, choice.fallback.get(), type, result);
  Emit(context, end);
  context.value = result;
  context.owned = 1;
  AdjustToInterface(context, type, request.expected, false);
  return false;
}

}  // namespace

void InstallChoiceNodeGenerators() {
  SetNodeGenerator(kTernaryNode, GenerateTernary, StoreTernary);
  SetNodeGenerator(kOptNode, GenerateOpt);
}
