// What the generators of branches, loops and choices share.
#pragma once

#include "script/codegen/mir_gen_context.h"

/// The condition branching to whenTrue or whenFalse: by itself, else by bf on its value (bt
/// when branchOnTrue). No condition falls through to whenTrue.
void GenerateCondition(MIRGenContext& context, INode* condition, MIR_label_t whenTrue, MIR_label_t whenFalse,
                       bool branchOnTrue = false);
/// A body in a temporaries scope of its own; a single statement also ends its statement.
void GenerateScoped(MIRGenContext& context, INode* body);

class ForeachNode;
/// foreach over a range literal or a range value.
void GenerateRangeForeach(MIRGenContext& context, ForeachNode& loop);

/// Makes a loop or switch the target of its breaks and continues while its body is generated.
class JumpTargetScope {
public:
  JumpTargetScope(MIRGenContext& context, const INode& statement, MIR_label_t breakLabel, MIR_label_t continueLabel);
  ~JumpTargetScope();
  JumpTargetScope(const JumpTargetScope&) = delete;
  JumpTargetScope& operator=(const JumpTargetScope&) = delete;

private:
  MIRGenContext& context_;
};
