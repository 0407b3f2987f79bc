// Blocks, returns, breaks and continues, loops, branches and ranges.
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/ast/stackcode/type_facts.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"

namespace {

void Jump(Generator& generator, uint64_t op, int32_t label) { generator.Emit(op, static_cast<uint64_t>(label)); }

void InScope(Generator& generator, INode* body, const ValueDest& destination) {
  generator.EnterScope();
  GenerateNode(generator, body, nullptr, destination);
  generator.LeaveScope();
}

void GenerateBlock(Generator& generator, BlockNode& block, const ValueDest& destination) {
  for (NodePtr& statement : block.statements) {
    if (!statement) continue;
    GenerateNode(generator, statement.get(), nullptr, destination);
    generator.EndStatement();
  }
}

void GenerateReturn(Generator& generator, ReturnNode& node) {
  if (INode* value = node.value.get()) {
    const bpType* type = value->GetType();
    ValueDest destination = AccumulatorOf(type);
    destination.kind = InReturnBuffer;
    GenerateNode(generator, value, nullptr, destination);
    if (IsCountedType(type)) generator.EmitOp(sIncref);
  }
  generator.EmitOp(sRet);
}

/// The break (or continue) label of the loop or switch the jump leaves; -1 for none.
int32_t TargetLabel(Generator& generator, INode* target, bool isBreak) {
  if (!target) return -1;
  switch (target->kind) {
    case kWhileNode: {
      const LoopCodeState& code = static_cast<WhileNode*>(target)->code;
      return isBreak ? code.breakLabel : code.continueLabel;
    }
    case kForNode: {
      const LoopCodeState& code = static_cast<ForNode*>(target)->code;
      return isBreak ? code.breakLabel : code.continueLabel;
    }
    case kForeachNode: {
      const LoopState& state = generator.LoopOf(target);
      return isBreak ? state.breakLabel : state.continueLabel;
    }
    case kSwitchNode: return isBreak ? static_cast<SwitchNode*>(target)->endLabel : -1;
    default: return -1;
  }
}

void GenerateWhile(Generator& generator, WhileNode& loop, const ValueDest& destination) {
  const int32_t breakLabel = loop.code.breakLabel = generator.NewLabel();
  const int32_t continueLabel = loop.code.continueLabel = generator.NewLabel();
  const int32_t top = generator.NewLabel();
  generator.PlaceLabel(top);
  if (!loop.isDoWhile) {
    generator.PlaceLabel(continueLabel);
    GenerateCondition(generator, loop.condition.get());
    Jump(generator, sJmpIfFalse, breakLabel);
    InScope(generator, loop.body.get(), destination);
  } else {
    InScope(generator, loop.body.get(), destination);
    generator.PlaceLabel(continueLabel);
    GenerateCondition(generator, loop.condition.get());
    Jump(generator, sJmpIfFalse, breakLabel);
  }
  Jump(generator, sJmpLabel, top);
  generator.PlaceLabel(breakLabel);
}

void GenerateFor(Generator& generator, ForNode& loop, const ValueDest& destination) {
  const int32_t breakLabel = loop.code.breakLabel = generator.NewLabel();
  const int32_t continueLabel = loop.code.continueLabel = generator.NewLabel();
  const int32_t top = generator.NewLabel();
  generator.EnterScope();
  for (NodePtr& initializer : loop.initializers)
    if (initializer) GenerateNode(generator, initializer.get(), nullptr, AccumulatorOf(nullptr));
  generator.PlaceLabel(top);
  if (loop.condition) {
    GenerateCondition(generator, loop.condition.get());
    Jump(generator, sJmpIfFalse, breakLabel);
  }
  InScope(generator, loop.body.get(), destination);
  generator.PlaceLabel(continueLabel);
  if (loop.increment) GenerateNode(generator, loop.increment.get(), nullptr, AccumulatorOf(nullptr));
  Jump(generator, sJmpLabel, top);
  generator.PlaceLabel(breakLabel);
  generator.LeaveScope();
}

/// A type test decided before run time still binds its name when it holds.
void BindFoldedTest(Generator& generator, IsNode& test) {
  if (test.name.empty() || !test.type) return;
  const bpType& type = *test.type;
  const int32_t slot = generator.AllocTypedLocal(type);
  test.localIndex = slot;
  GenerateNode(generator, test.initializer.get(), nullptr, LocalOf(&type, slot));
  if (type.IsRefCounted() && !type.isRef) generator.EmitOp(sIncref);
}

void GenerateBranch(Generator& generator, BranchNode& branch, const ValueDest& destination) {
  bool outcome = false;
  if (branch.condition && branch.condition->kind == kIsNode &&
      FoldIsTest(static_cast<const IsNode&>(*branch.condition), outcome)) {
    if (outcome) {
      generator.EnterScope();
      BindFoldedTest(generator, static_cast<IsNode&>(*branch.condition));
      GenerateNode(generator, branch.thenBlock.get(), nullptr, destination);
      generator.LeaveScope();
    } else if (branch.elseBranch) {
      InScope(generator, branch.elseBranch.get(), destination);
    }
    return;
  }
  const int32_t end = generator.NewLabel();
  generator.EnterScope();
  GenerateCondition(generator, branch.condition.get());
  if (branch.elseBranch) {
    const int32_t otherwise = generator.NewLabel();
    Jump(generator, sJmpIfFalse, otherwise);
    InScope(generator, branch.thenBlock.get(), destination);
    Jump(generator, sJmpLabel, end);
    generator.PlaceLabel(otherwise);
    InScope(generator, branch.elseBranch.get(), destination);
  } else {
    Jump(generator, sJmpIfFalse, end);
    InScope(generator, branch.thenBlock.get(), destination);
  }
  generator.PlaceLabel(end);
  generator.LeaveScope();
}

}  // namespace

void GenerateRange(Generator& generator, INode* node, const ValueDest& destination) {
  auto& range = static_cast<RangeNode&>(*node);
  generator.EmitOp(sBeginCall);
  int32_t slot = PushResultAddress(generator, range.rangeType, destination);
  if (slot < 0) slot = destination.local;
  for (INode* bound : {range.from.get(), range.to.get()}) {
    if (bound) GenerateNode(generator, bound, nullptr, AccumulatorOf(&IntType));
    else generator.Emit(sValue, static_cast<uint64_t>(static_cast<int64_t>(INT32_MIN)));
    generator.EmitOp(sPush);
  }
  generator.Emit(sValue, static_cast<uint64_t>(range.operatorKind));
  generator.EmitOp(sPush);
  generator.EmitPointer(StackRoutineWord(EStackRoutine::MakeRange), "MakeRange");
  generator.Emit(sCallValue, 0);
  if (destination.kind == InReturnBuffer) generator.EmitOp(sLoadReturnBuffer);
  else generator.Emit(sLoadLocalPtr, static_cast<uint64_t>(slot));
}

void GenerateStatement(Generator& generator, INode* node, const ValueDest& destination) {
  switch (node->kind) {
    case kBlockNode: return GenerateBlock(generator, static_cast<BlockNode&>(*node), destination);
    case kReturnNode: return GenerateReturn(generator, static_cast<ReturnNode&>(*node));
    case kBreakNode:
    case kContinueNode: {
      INode* target = node->kind == kBreakNode ? static_cast<BreakNode*>(node)->target : static_cast<ContinueNode*>(node)->target;
      const int32_t label = TargetLabel(generator, target, node->kind == kBreakNode);
      if (label >= 0) Jump(generator, sJmpLabel, label);
      return;
    }
    case kWhileNode: return GenerateWhile(generator, static_cast<WhileNode&>(*node), destination);
    case kForNode: return GenerateFor(generator, static_cast<ForNode&>(*node), destination);
    case kBranchNode: return GenerateBranch(generator, static_cast<BranchNode&>(*node), destination);
    default: return;
  }
}
