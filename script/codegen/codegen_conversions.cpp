// int(x), long(x), float(x), double(x) and bool(x) of a number: the descriptor table's form
// for the operand's kind when the target's class has one, else what a C cast does, so that
// every conversion the check lets through makes a value.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/routine_words.h"
#include "script/ast/type_checks.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/mir_gen_context.h"

namespace {

/// The inline word of the class's conversion from the kind: an "Init", or the "Init2" of the
/// long operands; 0 when the table has none.
uint32_t TableConversion(const ClassDef& cls, uint8_t from) {
  auto word = [from](const INode* node) -> uint32_t {
    if (!node || node->kind != kFunctionDefNode) return 0;
    const auto& function = static_cast<const FunctionDef&>(*node);
    const std::vector<bpType>& types = function.functionType.templateArgs;
    const uintptr_t entry = RoutineWord(function.nativeEntry);
    return types.size() == 2 && types.front().kind == from && IsInlineWord(entry) ? static_cast<uint32_t>(entry) : 0;
  };
  if (cls.constructors && cls.constructors->kind == kOverloadNode)
    for (const NodePtr& overload : static_cast<const OverloadNode&>(*cls.constructors).overloads)
      if (const uint32_t found = word(overload.get())) return found;
  for (const NodePtr& method : cls.methods)
    if (method && method->kind == kFunctionDefNode && static_cast<const FunctionDef&>(*method).name == "Init2")
      if (const uint32_t found = word(method.get())) return found;
  return 0;
}

/// C's cast between the held kinds; 0 for the unchanged value.
uint32_t CastCode(uint8_t from, uint8_t to) {
  if (from == to) return 0;
  if (from == kFloatKind && (to == kIntKind || to == kLongKind)) return MIR_F2I;
  if (from == kDoubleKind && (to == kIntKind || to == kLongKind)) return MIR_D2I;
  switch (to) {
    case kIntKind: return kNarrowLongRoutine;
    case kLongKind: return 0;
    case kFloatKind: return from == kDoubleKind ? MIR_D2F : MIR_I2F;
    default: return from == kFloatKind ? MIR_F2D : MIR_I2D;
  }
}

/// bool(x): whether x differs from zero.
void EmitNonZero(MIRGenContext& context, uint8_t from, MIR_op_t result, MIR_op_t value) {
  switch (from) {
    case kFloatKind: return Emit(context, MIR_FNE, result, value, MIR_new_float_op(context.mir, 0.0f));
    case kDoubleKind: return Emit(context, MIR_DNE, result, value, MIR_new_double_op(context.mir, 0.0));
    default: Emit(context, MIR_NE, result, value, Int(context, 0));
  }
}

}  // namespace

bool IsConversionKind(int32_t kind) {
  return kind == kIntKind || kind == kLongKind || kind == kFloatKind || kind == kDoubleKind || kind == kBoolKind;
}

bool GenerateConversion(MIRGenContext& context, const ClassDef& cls, uint8_t kind, const NodeList& arguments,
                        int64_t destination) {
  INode* operand = arguments.size() == 1 ? arguments[0].get() : nullptr;
  const bpType* type = operand ? operand->GetType() : nullptr;
  if (!type || HeldNumberKind(type->kind) == kVoidKind) return false;
  const bpType target(kind);
  const MIR_op_t result = ResultOperand(context, target, destination);
  GenerateNode(context, *operand);
  const MIR_op_t value = context.value;
  const uint8_t from = HeldNumberKind(type->kind);
  const uint32_t listed = TableConversion(cls, type->kind);
  const uint32_t code = listed ? listed : CastCode(from, HeldNumberKind(kind));
  if (kind == kBoolKind && type->kind != kBoolKind) EmitNonZero(context, from, result, value);
  else if (code) EmitUnaryOperation(context, code, result, value);
  else EmitMove(context, target, result, value);
  context.value = result;
  context.owned = 0;
  return true;
}
