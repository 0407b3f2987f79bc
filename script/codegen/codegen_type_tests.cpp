// x is T and x as T: tests the static types decide cost nothing, class tests and casts go
// through the run time's class records, value types through boxes (codegen_boxing.cpp).
#include "script/ast/class_def.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_boxing.h"
#include "script/codegen/codegen_nodes.h"
#include "script/runtime/boxes_and_casts.h"

namespace {

bool IsUpcast(const bpType& source, const bpType& target) {
  return source.definition && target.definition && FindBaseClass(*target.definition, *source.definition).first;
}

MIR_op_t ClassRecord(MIRGenContext& context, const bpType& type) {
  const ClassInfo* info = type.definition ? type.definition->classInfo : nullptr;
  return Int(context, static_cast<int64_t>(reinterpret_cast<uintptr_t>(info)));
}

/// The register a cast leaves its result in: a name the node binds holds its own reference,
/// released with the scope.
MIR_op_t CastResult(MIRGenContext& context, VarDefNode& node, const bpType& type) {
  if (node.name.empty()) return Reg(context, NewRegister(context, "tmpIs"));
  const MIR_op_t bound = ResultOperand(context, type, kNoDestination, "cast", false, true);
  SetLocalRegister(node, RegisterOf(bound));
  return bound;
}

/// result = the operand as the target class's part of the same object, or null.
void EmitClassCast(MIRGenContext& context, VarDefNode& node, const bpType& target, MIR_op_t result) {
  INode& operand = *node.initializer;
  GenerateNode(context, operand);
  const MIR_op_t value = context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value;
  EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_P, MIR_T_P, MIR_T_P}),
           {ImportByName(context, "DynamicCastObject", reinterpret_cast<void*>(&DynamicCastObject)), result, value,
            ClassRecord(context, *operand.GetType()), ClassRecord(context, target)});
  if (!node.name.empty() && target.IsRefCounted() && !target.isRef) EmitAcquire(context, result, false, &target);
}

// The operand as its static type's base: its pointer taken as a pointer to the target (moved
// to the interface's part for an interface).
void GenerateUpcast(MIRGenContext& context, INode& operand, const bpType& target, const GenRequest& request) {
  GenRequest asTarget = request;
  asTarget.expected = &target;
  GenerateNode(context, operand, asTarget);
  AdjustToInterface(context, target, request.expected, false);
}

// A test the static types decide is generated as its outcome; a name it binds still receives
// the operand, as the run-time test would give it.
bool GenerateIs(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& test = static_cast<IsNode&>(node);
  bool outcome = false;
  if (!test.initializer || !test.type || !test.initializer->GetType()) {
    context.value = Int(context, 0);
  } else if (FoldIsTest(test, outcome)) {
    if (outcome && !test.name.empty()) {
      const MIR_op_t bound = CastResult(context, test, *test.type);
      GenerateUpcast(context, *test.initializer, *test.type, GenRequest{});
      if (test.type->IsRefCounted() && !test.type->isRef) EmitAcquire(context, context.value, false, test.type.get());
      Emit(context, MIR_MOV, bound, context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value);
    }
    context.value = Int(context, outcome ? 1 : 0);
  } else if (test.boxed) {
    GenerateBoxTest(context, test);
  } else {
    const MIR_op_t cast = CastResult(context, test, *test.type);
    EmitClassCast(context, test, *test.type, cast);
    const MIR_reg_t result = NewRegister(context, "is_b");
    Emit(context, MIR_NE, Reg(context, result), cast, Int(context, 0));
    context.value = Reg(context, result);
  }
  context.owned = 0;
  return false;
}

bool GenerateAs(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& cast = static_cast<AsNode&>(node);
  context.value = MIR_op_t{};
  context.owned = 0;
  INode* operand = cast.initializer.get();
  if (!operand || !cast.type || !operand->GetType()) return false;
  const bpType& target = *cast.type;
  if (cast.boxing) {
    GenerateBoxing(context, cast, request);
  } else if (cast.unboxing) {
    GenerateUnboxing(context, cast, request);
  } else if (operand->kind == kNullNode) {
    return GenerateNode(context, *operand, request);
  } else if (IsUpcast(*operand->GetType(), target)) {
    GenerateUpcast(context, *operand, target, request);
  } else {
    const MIR_op_t result = CastResult(context, cast, target);
    EmitClassCast(context, cast, target, result);
    context.value = result;
    context.owned = 0;
    AdjustToInterface(context, target, request.expected, false);
  }
  return false;
}

}  // namespace

void InstallTypeTestNodeGenerators() {
  SetNodeGenerator(kIsNode, GenerateIs);
  SetNodeGenerator(kAsNode, GenerateAs);
}
