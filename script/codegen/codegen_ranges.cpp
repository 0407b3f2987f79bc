// Range values, a 16-byte block {lower, upper, step 1, operator} with INT32_MIN for a bound left
// out, and foreach over ranges, literal or held.
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/codegen/codegen_control.h"
#include "script/codegen/codegen_nodes.h"

#include <cstdint>

namespace {

constexpr int64_t kMissingBound = INT32_MIN;

/// A bound as an int into reg.
void GenerateBound(MIRGenContext& context, INode& bound, MIR_op_t reg) {
  GenRequest request;
  request.expected = &IntType;
  request.destination = RegisterOf(reg);
  GenerateNode(context, bound, request);
  const MIR_op_t value = context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value;
  if (RegisterOf(value) != RegisterOf(reg)) Emit(context, MIR_MOV, reg, value);
}

MIR_op_t GenerateBoundValue(MIRGenContext& context, INode* bound) {
  if (!bound) return Int(context, kMissingBound);
  const MIR_op_t reg = Reg(context, NewRegister(context, "bound"));
  GenerateBound(context, *bound, reg);
  return reg;
}

bool GenerateRange(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& range = static_cast<RangeNode&>(node);
  const MIR_op_t block = ResultOperand(context, range.rangeType, request.destination, "range");
  const MIR_reg_t address = RegisterOf(block);
  // Both bounds before the block is written: a bound may read the range being assigned.
  const MIR_op_t lower = GenerateBoundValue(context, range.from.get());
  const MIR_op_t upper = GenerateBoundValue(context, range.to.get());
  Emit(context, MIR_MOV, Mem(context, MIR_T_I32, address, 0), lower);
  Emit(context, MIR_MOV, Mem(context, MIR_T_I32, address, 4), upper);
  Emit(context, MIR_MOV, Mem(context, MIR_T_I32, address, 8), Int(context, 1));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I32, address, 12), Int(context, range.operatorKind));
  context.value = block;
  context.owned = 1;
  return false;
}

/// index and upper of a loop; inclusive when upper is the last index itself.
struct TRangeBounds {
  MIR_op_t index, upper;
  bool inclusive;
};

// A literal's bounds as they are written: an absent lower bound is 0, an absent upper one gives
// no iteration.
TRangeBounds LiteralBounds(MIRGenContext& context, RangeNode& range, MIR_label_t end) {
  TRangeBounds bounds{Reg(context, NewRegister(context, "index")), Reg(context, NewRegister(context, "upper")),
                      range.operatorKind == 0};
  if (range.from) GenerateBound(context, *range.from, bounds.index);
  else Emit(context, MIR_MOV, bounds.index, Int(context, 0));
  if (range.to) GenerateBound(context, *range.to, bounds.upper);
  EndStatement(context);
  if (!range.to) Emit(context, MIR_JMP, LabelOp(context, end));
  else Emit(context, bounds.inclusive ? MIR_BGTS : MIR_BGES, LabelOp(context, end), bounds.index, bounds.upper);
  return bounds;
}

// A held range's bounds as its block stores them, read once before the first iteration; the
// operators that leave out the upper bound make it inclusive by one less, which a missing
// bound can't underflow since it ends the loop first.
TRangeBounds HeldBounds(MIRGenContext& context, INode& collection, MIR_label_t end) {
  TRangeBounds bounds{Reg(context, NewRegister(context, "index")), Reg(context, NewRegister(context, "upper")), true};
  GenRequest request;
  request.expected = collection.GetType();
  GenerateNode(context, collection, request);
  const MIR_reg_t block = RegisterOf(context.value);
  const MIR_op_t action = Reg(context, NewRegister(context, "action"));
  MIR_label_t inclusive = MIR_new_label(context.mir);
  MIR_label_t fromZero = MIR_new_label(context.mir);
  Emit(context, MIR_MOV, bounds.index, Mem(context, MIR_T_I32, block, 0));
  Emit(context, MIR_MOV, bounds.upper, Mem(context, MIR_T_I32, block, 4));
  Emit(context, MIR_MOV, action, Mem(context, MIR_T_I32, block, 12));
  EndStatement(context);
  Emit(context, MIR_BEQS, LabelOp(context, end), bounds.upper, Int(context, kMissingBound));
  Emit(context, MIR_BNES, LabelOp(context, fromZero), bounds.index, Int(context, kMissingBound));
  Emit(context, MIR_MOV, bounds.index, Int(context, 0));
  Emit(context, fromZero);
  Emit(context, MIR_BEQS, LabelOp(context, inclusive), action, Int(context, 0));
  Emit(context, MIR_SUBS, bounds.upper, bounds.upper, Int(context, 1));
  Emit(context, inclusive);
  Emit(context, MIR_BGTS, LabelOp(context, end), bounds.index, bounds.upper);
  return bounds;
}

}  // namespace

// The bound is tested before the step, so that a bound at the int's limit ends the loop
// instead of wrapping round.
void GenerateRangeForeach(MIRGenContext& context, ForeachNode& loop) {
  MIR_label_t top = MIR_new_label(context.mir);
  MIR_label_t end = MIR_new_label(context.mir);
  MIR_label_t next = MIR_new_label(context.mir);
  OpenTempScope(context);
  ++context.statementDepth;
  INode& collection = *loop.collection;
  const TRangeBounds bounds = collection.kind == kRangeNode ? LiteralBounds(context, static_cast<RangeNode&>(collection), end)
                                                            : HeldBounds(context, collection, end);
  {
    JumpTargetScope target(context, loop, end, next);
    Emit(context, top);
    context.loopRegisters.emplace_back(&loop, RegisterOf(bounds.index));
    GenerateScoped(context, loop.body.get());
    context.loopRegisters.pop_back();
  }
  Emit(context, next);
  if (bounds.inclusive) Emit(context, MIR_BEQS, LabelOp(context, end), bounds.index, bounds.upper);
  Emit(context, MIR_ADDS, bounds.index, bounds.index, Int(context, 1));
  if (bounds.inclusive) Emit(context, MIR_JMP, LabelOp(context, top));
  else Emit(context, MIR_BLTS, LabelOp(context, top), bounds.index, bounds.upper);
  Emit(context, end);
  CloseTempScope(context);
}

void InstallRangeNodeGenerator() { SetNodeGenerator(kRangeNode, GenerateRange); }
