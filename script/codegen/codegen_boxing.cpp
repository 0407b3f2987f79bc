// Boxes: a counted object with the value's record at byte 16 and the value from byte 24.
// The run time checks a box and opens it; the value is copied in and out as any value of its
// type is, so a struct with a copy routine is never shared with its box.
#include "script/ast/box_info.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_boxing.h"
#include "script/codegen/codegen_nodes.h"
#include "script/runtime/boxes_and_casts.h"

namespace {

MIR_op_t Pointer(MIRGenContext& context, const void* address) {
  return Int(context, static_cast<int64_t>(reinterpret_cast<uintptr_t>(address)));
}

template <class Routine>
MIR_op_t RoutineImport(MIRGenContext& context, const char* name, Routine routine) {
  return ImportByName(context, name, reinterpret_cast<void*>(routine));
}

/// The operand's value in a register that survives the calls after it (null when it has none).
MIR_op_t GenerateHeld(MIRGenContext& context, INode& operand, const bpType* expected) {
  GenRequest request;
  request.expected = expected;
  GenerateNode(context, operand, request);
  if (context.value.mode == MIR_OP_UNDEF) context.value = Int(context, 0);
  return Reg(context, ValueRegister(context));
}

/// The box's value into cast: a register, or the address of a block for a value held inline.
/// Counted values are borrowed from the box.
void EmitUnbox(MIRGenContext& context, const bpType& type, const BoxInfo* info, MIR_op_t box, MIR_op_t cast) {
  const MIR_op_t record = Pointer(context, info);
  const auto typed = [&](MIR_type_t result, const char* name, auto routine) {
    EmitCall(context, GetPrototype(context, result, {MIR_T_P, MIR_T_P}), {RoutineImport(context, name, routine), cast, box, record});
  };
  switch (type.kind) {
    case kIntKind: return typed(MIR_T_I32, "UnboxInt", &UnboxInt);
    case kLongKind: return typed(MIR_T_I64, "UnboxLong", &UnboxLong);
    case kFloatKind: return typed(MIR_T_F, "UnboxFloat", &UnboxFloat);
    case kDoubleKind: return typed(MIR_T_D, "UnboxDouble", &UnboxDouble);
    default: break;
  }
  const MIR_reg_t payload = NewRegister(context, "payload");
  EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_P, MIR_T_P, MIR_T_P}),
           {RoutineImport(context, "UnboxValue", &UnboxValue), Reg(context, payload), Int(context, 0), box, record});
  if (IsInlineValue(type)) EmitStructClone(context, cast, Reg(context, payload), type);
  else EmitLoad(context, type.kind, payload, 0, cast);
}

}  // namespace

void GenerateBoxing(MIRGenContext& context, AsNode& cast, const GenRequest& request) {
  const bpType& source = *cast.initializer->GetType();
  // The value first: a null that fails its check leaves no half-made box behind.
  const MIR_op_t value = GenerateHeld(context, *cast.initializer, &source);
  const bool counted = source.IsRefCounted() && !source.isRef;
  if (counted) EmitNullCheck(context, value);
  const MIR_op_t box = ResultOperand(context, *cast.type, request.destination, "box");
  const MIR_reg_t object = RegisterOf(box);
  EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_I64}),
           {RuntimeImport(context, "operator new"), box, Int(context, 24 + ValueSize(source))});
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, object, 0), Pointer(context, BoxClassTable()));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, object, 8), Int(context, 1));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, object, 16), Pointer(context, cast.boxInfo));
  if (counted) {
    EmitAcquire(context, value, false, &source);
    Emit(context, MIR_MOV, Mem(context, MIR_T_I64, object, 24), value);
  } else if (IsInlineValue(source)) {
    const MIR_reg_t payload = NewRegister(context, "tmp");
    Emit(context, MIR_ADD, Reg(context, payload), box, Int(context, 24));
    EmitStructClone(context, Reg(context, payload), value, source);
  } else {
    EmitStore(context, source.kind, object, 24, value);
  }
  context.value = box;
  context.owned = 1;
}

void GenerateUnboxing(MIRGenContext& context, AsNode& cast, const GenRequest& request) {
  const bpType& type = *cast.type;
  const MIR_op_t box = GenerateHeld(context, *cast.initializer, nullptr);
  const bool held = IsInlineValue(type);
  // A counted value stays the box's: the result borrows it.
  const MIR_op_t result = ResultOperand(context, type, request.destination, "cast", !held);
  EmitUnbox(context, type, cast.boxInfo, box, result);
  context.value = result;
  context.owned = held ? 1 : 0;
}

void GenerateBoxTest(MIRGenContext& context, IsNode& test) {
  const bpType& type = *test.type;
  const MIR_reg_t isBox = NewRegister(context, "is_B");
  const MIR_op_t box = GenerateHeld(context, *test.initializer, nullptr);
  MIR_op_t bound{};
  if (!test.name.empty()) {
    bound = ResultOperand(context, type, kNoDestination, "cast", false, true);
    SetLocalRegister(test, RegisterOf(bound));
    // The name is released with its scope whichever way the test goes, so it starts as the
    // type's default.
    if (!IsInlineValue(type)) {
      context.value = MIR_op_t{};
      DefaultValue(context, type, kNoDestination);
      EmitMove(context, type, bound, context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value);
    }
  }
  EmitCall(context, GetPrototype(context, MIR_T_I8, {MIR_T_P, MIR_T_P}),
           {RoutineImport(context, "IsBoxOf", &IsBoxOf), Reg(context, isBox), box, Pointer(context, test.boxInfo)});
  if (bound.mode != MIR_OP_UNDEF) {
    MIR_label_t skip = MIR_new_label(context.mir);
    MIR_label_t failed = IsInlineValue(type) ? MIR_new_label(context.mir) : skip;
    Emit(context, MIR_BF, LabelOp(context, failed), Reg(context, isBox));
    EmitUnbox(context, type, test.boxInfo, box, bound);
    if (type.IsRefCounted() && !type.isRef) EmitAcquire(context, bound, false, &type);
    if (failed != skip) {
      Emit(context, MIR_JMP, LabelOp(context, skip));
      Emit(context, failed);
      DefaultValue(context, type, RegisterOf(bound));
    }
    Emit(context, skip);
  }
  context.value = Reg(context, isBox);
  context.owned = 0;
}
