// Registers, the frame block and its slots, temporaries and their release at the end of a
// statement or scope, and the function's cleanup.
#include "script/ast/class_def.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"

#include <algorithm>
#include <cstdio>

namespace {

/// Frame blocks are cut in cells of 8 bytes, so every block is aligned for any value it holds.
constexpr int32_t kCellSize = 8;

void FreeCells(MIRGenContext& context, const FrameSlotRecord& record) {
  for (int32_t cell = record.offset / kCellSize; cell < (record.offset + record.size) / kCellSize; ++cell)
    context.freeCells[static_cast<size_t>(cell)] = true;
}

// An address made here is not kept: a release on an early exit's path does not set it for the
// others.
void ReleaseSlot(MIRGenContext& context, const FrameSlotRecord& record) {
  if (record.release.mode == MIR_OP_UNDEF) return;
  const MIR_reg_t address = record.address ? record.address : FrameAddress(context, record.offset, "deallocP");
  EmitReleaseCall(context, record.release, Reg(context, address));
}

void ReleaseReference(MIRGenContext& context, const TempRefRecord& record) {
  EmitReleaseCall(context, RuntimeImport(context, record.weak ? "StructWeakDeref" : "StructDeref"), record.value);
}

/// Releases and removes the records of the level whose depth lies above depth.
void ReleaseRecords(MIRGenContext& context, bool statementLevel, int32_t depth) {
  auto& slots = context.frameSlots;
  for (size_t n = 0; n < slots.size();) {
    if (slots[n].statementLevel != statementLevel || slots[n].depth <= depth) {
      ++n;
      continue;
    }
    ReleaseSlot(context, slots[n]);
    FreeCells(context, slots[n]);
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(n));
  }
  auto& references = context.tempRefs;
  for (size_t n = 0; n < references.size();) {
    if (references[n].statementLevel != statementLevel || references[n].depth <= depth) {
      ++n;
      continue;
    }
    ReleaseReference(context, references[n]);
    references.erase(references.begin() + static_cast<std::ptrdiff_t>(n));
  }
}

bool SameOperand(const MIR_op_t& a, const MIR_op_t& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == MIR_OP_REG) return a.u.reg == b.u.reg;
  if (a.mode == MIR_OP_INT) return a.u.i == b.u.i;
  return false;
}

}  // namespace

std::string Numbered(const char* prefix, size_t number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

MIR_reg_t NewRegister(MIRGenContext& context, const char* prefix, MIR_type_t type) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%d", prefix, context.registerCount);
  ++context.registerCount;
  return MIR_new_func_reg(context.mir, context.function, type, name);
}

MIR_op_t Reg(MIRGenContext& context, MIR_reg_t reg) { return MIR_new_reg_op(context.mir, reg); }
MIR_op_t Int(MIRGenContext& context, int64_t value) { return MIR_new_int_op(context.mir, value); }
MIR_op_t Ref(MIRGenContext& context, MIR_item_t item) { return MIR_new_ref_op(context.mir, item); }
MIR_op_t LabelOp(MIRGenContext& context, MIR_label_t label) { return MIR_new_label_op(context.mir, label); }

MIR_op_t Mem(MIRGenContext& context, MIR_type_t type, MIR_reg_t base, int64_t displacement) {
  return MIR_new_mem_op(context.mir, type, displacement, base, 0, 1);
}

void Emit(MIRGenContext& context, MIR_insn_t insn) {
  MIR_append_insn(context.mir, context.function, insn);
  if (!context.firstInsn) context.firstInsn = insn;
}

MIR_reg_t ValueRegister(MIRGenContext& context, const char* prefix) {
  if (MIR_reg_t reg = RegisterOf(context.value)) return reg;
  const MIR_type_t type = context.value.mode == MIR_OP_FLOAT ? MIR_T_F : context.value.mode == MIR_OP_DOUBLE ? MIR_T_D : MIR_T_I64;
  MIR_reg_t reg = NewRegister(context, prefix, type);
  Emit(context, type == MIR_T_F ? MIR_FMOV : type == MIR_T_D ? MIR_DMOV : MIR_MOV, Reg(context, reg), context.value);
  context.value = Reg(context, reg);
  return reg;
}

int32_t AllocFrameSlot(MIRGenContext& context, int32_t size, MIR_op_t release, bool statementLevel) {
  const int32_t cells = std::max(1, (size + kCellSize - 1) / kCellSize);
  const int32_t bytes = cells * kCellSize;
  if (!context.framePointer) {
    context.framePointer = NewRegister(context, "fp");
    context.frameAlloca = MIR_new_insn(context.mir, MIR_ALLOCA, Reg(context, context.framePointer), Int(context, bytes));
    if (context.firstInsn) {
      MIR_insert_insn_before(context.mir, context.function, context.firstInsn, context.frameAlloca);
    } else {
      MIR_append_insn(context.mir, context.function, context.frameAlloca);
    }
    context.firstInsn = context.frameAlloca;
    // Every statement marked so far now starts one instruction later.
    for (auto& line : context.lines) ++line.first;
  }
  int32_t offset = -1;
  // The topmost run of free cells that is long enough, from its lowest cell.
  int32_t run = 0;
  for (size_t cell = context.freeCells.size(); cell-- > 0;) {
    run = context.freeCells[cell] ? run + 1 : 0;
    if (run < cells) continue;
    offset = static_cast<int32_t>(cell) * kCellSize;
    std::fill_n(context.freeCells.begin() + static_cast<std::ptrdiff_t>(cell), cells, false);
    break;
  }
  if (offset < 0) {
    offset = context.frameSize;
    context.freeCells.resize(context.freeCells.size() + static_cast<size_t>(cells), false);
    context.frameSize += bytes;
    context.frameAlloca->ops[1] = Int(context, context.frameSize);
  }
  FrameSlotRecord record;
  record.offset = offset;
  record.size = bytes;
  record.release = release;
  record.depth = statementLevel ? context.statementDepth : context.tempDepth;
  record.statementLevel = statementLevel ? 1 : 0;
  context.frameSlots.push_back(record);
  return offset;
}

MIR_reg_t FrameAddress(MIRGenContext& context, int32_t offset, const char* prefix) {
  MIR_reg_t address = NewRegister(context, prefix);
  Emit(context, MIR_ADD, Reg(context, address), Reg(context, context.framePointer), Int(context, offset));
  return address;
}

MIR_op_t ResultOperand(MIRGenContext& context, const bpType& type, int64_t destination, const char* prefix,
                       bool noStorage, bool declaredVariable, bool weak) {
  if (type.kind == kVoidKind && !type.isRef) return MIR_op_t{};
  if (destination >= 0) return Reg(context, static_cast<MIR_reg_t>(destination));
  if (IsInlineValue(type)) {
    MIR_reg_t address = NewRegister(context, prefix ? prefix : "stackret");
    if (noStorage) return Reg(context, address);
    const int32_t offset = AllocFrameSlot(context, ValueSize(type), ReleaseRoutine(context, type, false, weak), !declaredVariable);
    Emit(context, MIR_ADD, Reg(context, address), Reg(context, context.framePointer), Int(context, offset));
    context.frameSlots.back().address = address;
    return Reg(context, address);
  }
  MIR_reg_t reg = NewRegister(context, prefix ? prefix : "funcret", RegisterType(type));
  if (type.IsRefCounted() && !type.isRef && !noStorage) {
    TempRefRecord record;
    record.value = Reg(context, reg);
    record.depth = declaredVariable ? context.tempDepth : context.statementDepth;
    record.statementLevel = declaredVariable ? 0 : 1;
    record.weak = weak ? 1 : 0;
    context.tempRefs.push_back(record);
  }
  return Reg(context, reg);
}

bool TakeStatementTemporary(MIRGenContext& context, const MIR_op_t& value) {
  auto found = std::find_if(context.tempRefs.begin(), context.tempRefs.end(), [&value](const TempRefRecord& record) {
    return record.statementLevel && SameOperand(record.value, value);
  });
  if (found == context.tempRefs.end()) return false;
  context.tempRefs.erase(found);
  return true;
}

void OpenTempScope(MIRGenContext& context) { ++context.tempDepth; }

void CloseTempScope(MIRGenContext& context) {
  --context.tempDepth;
  ReleaseRecords(context, false, context.tempDepth);
}

void OpenConditionalScope(MIRGenContext& context) {
  OpenTempScope(context);
  ++context.statementDepth;
}

// Released at the statement's end, a temporary of a path not taken would be cleaned up
// although it was never made.
void CloseConditionalScope(MIRGenContext& context) {
  EndStatement(context);
  CloseTempScope(context);
}

void EndStatement(MIRGenContext& context) {
  --context.statementDepth;
  ReleaseRecords(context, true, context.statementDepth);
}

// The records stay: a return in a branch leaves the code after the branch its own cleanup.
void EmitCleanupAbove(MIRGenContext& context, int32_t tempDepth, int32_t statementDepth) {
  auto above = [&](uint8_t statementLevel, int32_t depth) {
    return depth > (statementLevel ? statementDepth : tempDepth);
  };
  for (const FrameSlotRecord& record : context.frameSlots)
    if (above(record.statementLevel, record.depth)) ReleaseSlot(context, record);
  for (const TempRefRecord& record : context.tempRefs)
    if (above(record.statementLevel, record.depth)) ReleaseReference(context, record);
}

void EmitFunctionCleanup(MIRGenContext& context) { EmitCleanupAbove(context, -1, -1); }

void EmitEpilogue(MIRGenContext& context) {
  EmitFunctionCleanup(context);
  Emit(context, MIR_new_ret_insn(context.mir, 0));
}

void AddWriteBack(MIRGenContext& context, uint8_t kind, MIR_reg_t variable, int32_t offset, MIR_reg_t pointer) {
  context.writeBacks.push_back({kind, variable, offset, pointer});
}

void EmitNullCheck(MIRGenContext& context, MIR_op_t value) {
  if (context.thisNeverNull && !context.locals.empty() && RegisterOf(value) == context.locals[0]) return;
  MIR_label_t passed = MIR_new_label(context.mir);
  Emit(context, MIR_BNE, LabelOp(context, passed), value, Int(context, 0));
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {}), {RuntimeImport(context, "nullcheck_fail")});
  Emit(context, passed);
}

void EmitRangeCheck(MIRGenContext& context, MIR_op_t index, MIR_reg_t array) {
  MIR_label_t passed = MIR_new_label(context.mir);
  // Unsigned, so that a negative index fails too.
  Emit(context, MIR_UBLT, LabelOp(context, passed), index, Mem(context, MIR_T_I64, array, 16));
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {}), {RuntimeImport(context, "rangecheck_fail")});
  Emit(context, passed);
}

void AdjustToInterface(MIRGenContext& context, const bpType& staticType, const bpType* expectedType, bool copy) {
  if (!expectedType || staticType.kind != kClassKind || expectedType->kind != kClassKind) return;
  if (staticType.nameId == expectedType->nameId || !staticType.definition || !expectedType->definition) return;
  const ClassDef& cls = *staticType.definition;
  int32_t offset = 0;
  for (size_t n = 0; n < cls.interfaces.size() && n < cls.interfaceOffsets.size(); ++n)
    if (cls.interfaces[n] == expectedType->definition) offset = cls.interfaceOffsets[n];
  if (offset <= 0) return;
  MIR_reg_t value = 0;
  if (copy || !RegisterOf(context.value)) {
    value = NewRegister(context, "itfoffset");
    Emit(context, MIR_MOV, Reg(context, value), context.value);
  } else {
    value = RegisterOf(context.value);
  }
  MIR_label_t isNull = MIR_new_label(context.mir);
  Emit(context, MIR_BEQ, LabelOp(context, isNull), Reg(context, value), Int(context, 0));
  Emit(context, MIR_ADD, Reg(context, value), Reg(context, value), Int(context, offset));
  Emit(context, isNull);
  context.value = Reg(context, value);
}
