// Assignments: plain stores, and counted and inline values through their assignment operator
// with the target's address.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/string_appends.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_nodes.h"

#include <vector>

namespace {

bool IsWeakTarget(INode* node) {
  node = Unwrapped(node);
  if (node && node->kind == kVarNode) {
    const VarDefNode* variable = static_cast<VarNode&>(*node).localVariable;
    return variable && variable->referenceMode == 2;
  }
  if (!node || node->kind != kIndexNode) return false;
  const INode* resolved = static_cast<IndexNode&>(*node).resolved;
  return resolved && resolved->kind == kVariableDefNode && static_cast<const VariableDef&>(*resolved).referenceMode == 2;
}

/// Accessors and indexers take the value through their setter.
bool StoresThroughSetter(INode* node) {
  node = Unwrapped(node);
  if (!node || node->kind != kIndexNode) return false;
  const INode* resolved = static_cast<IndexNode&>(*node).resolved;
  return resolved && (resolved->kind == kFieldDefNode || resolved->kind == kFunctionDefNode || resolved->kind == kOverloadNode);
}

// s = s + a + b appends in place: the Add's new text copied over s would make a loop that
// builds a text quadratic. Add reads s only after a is made, as the append does.
void GenerateAppends(MIRGenContext& context, INode& target, const std::vector<INode*>& texts) {
  context.value = GenerateAddress(context, target);
  const MIR_reg_t address = ValueRegister(context);
  for (INode* text : texts) {
    GenRequest request;
    request.expected = &StringType;
    GenerateNode(context, *text, request);
    EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P, MIR_T_P}),
             {RuntimeImport(context, "string::AddAssign"), Reg(context, address), context.value});
  }
  context.value = MIR_op_t{};
}

bool GenerateAssign(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& assignment = static_cast<AssignNode&>(node);
  context.value = MIR_op_t{};
  if (!assignment.target || !assignment.value) return false;
  INode& target = *assignment.target;
  bpType type = *target.GetType();
  type.isRef = 0;
  const bool counted = type.IsRefCounted();
  const std::vector<INode*> texts = AppendedTexts(assignment, type);
  if (!texts.empty()) {
    GenerateAppends(context, target, texts);
    return false;
  }
  if ((!counted && !type.IsInlineStruct()) || StoresThroughSetter(&target)) {
    GenerateNodeStore(context, target, *assignment.value);
    context.value = MIR_op_t{};
    return false;
  }
  FunctionDef* assign = BoundFunction(assignment.assignMethod);
  // Counted values go through the run time's assignment; an inline value through its own, and
  // a range, which is plain bytes, is copied over.
  const bool range = type.kind == kRangeKind;
  if (!counted && !range && (!assign || assign->nativeEntry == kArrayIntrinsicEntry)) return false;
  context.value = GenerateAddress(context, target);
  const MIR_reg_t address = ValueRegister(context);
  GenRequest request;
  request.expected = &type;
  GenerateNode(context, *assignment.value, request);
  const MIR_op_t value = context.value;
  if (counted) {
    const MIR_op_t routine = RuntimeImport(context, IsWeakTarget(&target) ? "ObjectAssignWeak" : "ObjectAssign");
    EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_I64, MIR_T_P}), {routine, Reg(context, address), value});
  } else if (range) {
    EmitStructClone(context, Reg(context, address), value, type);
  } else {
    EmitCall(context, PrototypeOfFunctionType(context, assign->functionType),
             {CalleeOperand(context, *assign, 0), Reg(context, address), value});
  }
  context.value = MIR_op_t{};
  return false;
}

}  // namespace

void InstallAssignNodeGenerator() { SetNodeGenerator(kAssignNode, GenerateAssign); }
