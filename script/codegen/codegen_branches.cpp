// Conditions, if and else, switch on int, enum and string values, and break and continue.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_control.h"
#include "script/codegen/codegen_nodes.h"

namespace {

// An `is` test whose outcome is already known generates just the block it selects. Other
// conditions branch between labels, with the temporary scope around the whole statement.
bool GenerateBranch(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& branch = static_cast<BranchNode&>(node);
  bool outcome = false;
  if (branch.condition && branch.condition->kind == kIsNode &&
      FoldIsTest(static_cast<const IsNode&>(*branch.condition), outcome)) {
    // A name the test binds still receives the operand, held until the branch ends.
    OpenTempScope(context);
    // Only a true outcome with a name needs the test's code, to fill the name before the block
    // reads it.
    if (outcome && !static_cast<const IsNode&>(*branch.condition).name.empty()) GenerateNode(context, *branch.condition);
    GenerateScoped(context, outcome ? branch.thenBlock.get() : branch.elseBranch.get());
    CloseTempScope(context);
  } else {
    MIR_label_t then = MIR_new_label(context.mir);
    MIR_label_t end = MIR_new_label(context.mir);
    // Without an else the two labels are one, so a false condition goes straight to the end.
    MIR_label_t otherwise = branch.elseBranch ? MIR_new_label(context.mir) : end;
    // Opened before the condition and closed after the end label, so what the condition holds
    // lives through either block and both paths reach the same cleanup.
    OpenTempScope(context);
    GenerateCondition(context, branch.condition.get(), then, otherwise);
    Emit(context, then);
    GenerateScoped(context, branch.thenBlock.get());
    if (branch.elseBranch) {
      Emit(context, MIR_JMP, LabelOp(context, end));
      Emit(context, otherwise);
      GenerateScoped(context, branch.elseBranch.get());
    }
    Emit(context, end);
    CloseTempScope(context);
  }
  context.value = MIR_op_t{};
  context.owned = 0;
  return false;
}

MIR_op_t CaseOperand(MIRGenContext& context, INode& value) {
  // A literal becomes an immediate operand and needs no register.
  if (value.kind == kIntNode) return Int(context, static_cast<IntNode&>(value).value);
  GenRequest request;
  request.expected = &IntType;
  GenerateNode(context, value, request);
  return context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value;
}

/// A string case compares the subject's bytes and length with the literal's text; a value
/// that is no literal matches nothing.
void EmitStringCaseTest(MIRGenContext& context, MIR_op_t subject, INode& value, MIR_label_t body, MIR_label_t miss) {
  // With a body label other values may still match, so nothing is emitted and the next test
  // follows. Without one this is the sole value, and the case is missed.
  if (value.kind != kStringNode) {
    if (!body) Emit(context, MIR_JMP, LabelOp(context, miss));
    return;
  }
  const MIR_reg_t equal = NewRegister(context, "bool");
  EmitCall(context, GetPrototype(context, MIR_T_I8, {MIR_T_P, MIR_T_P}),
           {RuntimeImport(context, "StringEqualsChars"), Reg(context, equal), subject,
            LiteralTextOperand(context, static_cast<StringNode&>(value).text)});
  // With several values a match jumps to the body; with a single one a mismatch jumps away and a
  // match falls into the body.
  if (body) Emit(context, MIR_BT, LabelOp(context, body), Reg(context, equal));
  else Emit(context, MIR_BF, LabelOp(context, miss), Reg(context, equal));
}

/// The tests of one case: to its body on a match, to miss otherwise.
void EmitCaseTests(MIRGenContext& context, MIR_op_t subject, bool strings, NodeList& values, MIR_label_t miss) {
  // For values 1 and 2 this emits: equal to 1, to body; equal to 2, to body; jump to miss; body.
  // For the single value 7 it is one test, not equal to 7, to miss, with the body right behind it.
  MIR_label_t body = values.size() > 1 ? MIR_new_label(context.mir) : nullptr;
  size_t tested = 0;
  for (NodePtr& value : values) {
    if (!value) continue;
    ++tested;
    if (strings) {
      EmitStringCaseTest(context, subject, *value, body, miss);
      continue;
    }
    const MIR_op_t operand = CaseOperand(context, *value);
    if (body) Emit(context, MIR_BEQS, LabelOp(context, body), subject, operand);
    else Emit(context, MIR_BNES, LabelOp(context, miss), subject, operand);
  }
  // A case with no usable value must jump too, or control would fall into its body.
  if (body || tested == 0) Emit(context, MIR_JMP, LabelOp(context, miss));
  if (body) Emit(context, body);
}

/// The switch's subject: an int or enum in its own register; a string where it is held (a
/// temporary one lives until the switch's scope closes).
MIR_op_t SwitchSubject(MIRGenContext& context, INode& value, const bpType& type) {
  GenRequest request;
  request.expected = &type;
  if (type.kind == kStringKind) {
    GenerateNode(context, value, request);
    return context.value;
  }
  // A fresh register keeps the subject apart from the variable it was read from.
  const MIR_op_t subject = ResultOperand(context, type, kNoDestination, "switch", false, true);
  request.destination = RegisterOf(subject);
  GenerateNode(context, value, request);
  // The destination is a request: a generator may leave its value elsewhere, and only then is a
  // move needed.
  if (context.value.mode != MIR_OP_UNDEF && RegisterOf(context.value) != RegisterOf(subject))
    Emit(context, MIR_MOV, subject, context.value);
  return subject;
}

// Other subjects have no case values to compare with.
bool GenerateSwitch(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& choice = static_cast<SwitchNode&>(node);
  context.value = MIR_op_t{};
  context.owned = 0;
  const bpType* type = choice.valueType ? choice.valueType : choice.value ? choice.value->GetType() : nullptr;
  if (!choice.value || !type) return false;
  const bool strings = type->kind == kStringKind;
  // Returns before any scope or label is made, so there is nothing to close.
  if (!strings && (type->isRef || (type->kind != kIntKind && type->kind != kEnumKind))) return false;
  OpenTempScope(context);
  const MIR_op_t subject = SwitchSubject(context, *choice.value, *type);
  MIR_label_t end = MIR_new_label(context.mir);
  MIR_label_t next = MIR_new_label(context.mir);
  {
    // Recorded inside the switch's own scope, so a break cleans up only what the case opened; the
    // subject is released after the end label, which every path reaches. The continue label is
    // null because a switch is no target for continue.
    JumpTargetScope target(context, node, end, nullptr);
    const size_t count = choice.caseBlocks.size();
    for (size_t n = 0; n < count; ++n) {
      // The last case has no test behind it and, without a default, misses straight to the end.
      const bool lastMissesToEnd = n + 1 == count && !choice.defaultBlock;
      if (n > 0) {
        Emit(context, next);
        // Each label is placed before the case it leads to, then replaced for that case's own
        // misses. With two cases and a default, the first misses to the second's tests and the
        // second to the default; without a default, the second misses to end and no new label is
        // made.
        if (!lastMissesToEnd) next = MIR_new_label(context.mir);
      }
      if (n < choice.caseValues.size()) EmitCaseTests(context, subject, strings, choice.caseValues[n], lastMissesToEnd ? end : next);
      GenerateScoped(context, choice.caseBlocks[n].get());
      // Cases don't fall through: each body ends by leaving the switch.
      Emit(context, MIR_JMP, LabelOp(context, end));
    }
    if (choice.defaultBlock) {
      Emit(context, next);
      GenerateScoped(context, choice.defaultBlock.get());
    }
  }
  Emit(context, end);
  CloseTempScope(context);
  context.value = MIR_op_t{};
  return false;
}

// The statements the jump leaves release what they hold: the jump skips their own cleanup.
bool GenerateJump(MIRGenContext& context, INode& node, const GenRequest&) {
  const bool isBreak = node.kind == kBreakNode;
  const INode* target = isBreak ? static_cast<BreakNode&>(node).target : static_cast<ContinueNode&>(node).target;
  context.value = MIR_op_t{};
  context.owned = 0;
  // Searches from the innermost statement outwards, but matches the bound target, so a break
  // inside nested statements can pass over those in between.
  for (auto entry = context.jumpTargets.rbegin(); entry != context.jumpTargets.rend(); ++entry) {
    if (entry->statement != target) continue;
    MIR_label_t label = isBreak ? entry->breakLabel : entry->continueLabel;
    if (!label) return false;
    // Cleanup is emitted before the jump, down to the depths recorded for the target; what lies
    // below them is left to the target's own code.
    EmitCleanupAbove(context, entry->tempDepth, entry->statementDepth);
    Emit(context, MIR_JMP, LabelOp(context, label));
    return false;
  }
  return false;
}

}  // namespace

void GenerateCondition(MIRGenContext& context, INode* condition, MIR_label_t whenTrue, MIR_label_t whenFalse,
                       bool branchOnTrue) {
  if (!condition) {
    // A missing condition counts as true: it jumps when the true side is the branch, and otherwise
    // falls through.
    if (branchOnTrue) Emit(context, MIR_JMP, LabelOp(context, whenTrue));
    return;
  }
  GenRequest request;
  request.expected = &BoolType;
  request.trueLabel = whenTrue;
  request.falseLabel = whenFalse;
  // True means that the generator used the labels and has already branched, so another branch here
  // would be wrong.
  if (GenerateNode(context, *condition, request)) return;
  const MIR_op_t value = context.value;
  // A condition with no value runs nothing, rather than looping on an undefined register.
  if (value.mode == MIR_OP_UNDEF) return Emit(context, MIR_JMP, LabelOp(context, whenFalse));
  if (value.mode == MIR_OP_INT) {
    // A constant needs a jump only when it picks the side that isn't fallen into. With
    // branchOnTrue false, 0 jumps to whenFalse and 1 emits nothing.
    if ((value.u.i != 0) == branchOnTrue) Emit(context, MIR_JMP, LabelOp(context, branchOnTrue ? whenTrue : whenFalse));
    return;
  }
  Emit(context, branchOnTrue ? MIR_BT : MIR_BF, LabelOp(context, branchOnTrue ? whenTrue : whenFalse), value);
}

// A block deals with its own statements, while a single statement is bracketed here as one, so its
// temporaries end with it. A null body just opens and closes an empty scope.
void GenerateScoped(MIRGenContext& context, INode* body) {
  OpenTempScope(context);
  if (body && body->kind == kBlockNode) {
    GenerateNode(context, *body);
  } else if (body) {
    ++context.statementDepth;
    GenerateNode(context, *body);
    EndStatement(context);
  }
  CloseTempScope(context);
}

JumpTargetScope::JumpTargetScope(MIRGenContext& context, const INode& statement, MIR_label_t breakLabel,
                                 MIR_label_t continueLabel)
    : context_(context) {
  // Takes the depths as they are now, so the object must be made after the scopes that the
  // statement closes itself and before its body is generated.
  context.jumpTargets.push_back({&statement, breakLabel, continueLabel, context.tempDepth, context.statementDepth});
}

// Removes the last entry, whichever it is, so these objects must nest, as locals in a block do.
JumpTargetScope::~JumpTargetScope() { context_.jumpTargets.pop_back(); }

void InstallBranchNodeGenerators() {
  SetNodeGenerator(kBranchNode, GenerateBranch);
  SetNodeGenerator(kSwitchNode, GenerateSwitch);
  // Break and continue share one generator, which tells them apart by the node's kind.
  SetNodeGenerator(kBreakNode, GenerateJump);
  SetNodeGenerator(kContinueNode, GenerateJump);
}
