// Operand sizes and names of the opcodes.
#include "script/codegen/bytecode/opcodes.h"

namespace {

// Answers what can be known of an instruction from its opcode byte alone: operand size, name and
// kind of jump. Names stand in enum order, so 0xA9 finds entry 9, "oValue"; a name left out shifts
// those after it and leaves the last one null.
constexpr const char* kNames[kLastOpcode - kFirstOpcode + 1] = {
    "oJmpZ",          "oJmp",          "oJmpLabel",    "oJmpIfEq",       "oJmpIfNeq",       "oJmpIfTrue",
    "oJmpIfFalse",    "oJmpIfLeq",     "oJmpIfGe",     "oValue",         "oLoadLocal4",     "oLoadLocal8",
    "oLoadParam",     "oLoadLocalPtr", "oLoadMemOffset4", "oLoadMemOffset8", "oSaveLocal4", "oSaveLocal8",
    "oSavePToE4",     "oSavePToE8",    "oSaveToP4",    "oSaveToP8",      "oSaveThisToLocal", "oCall",
    "oCallThis",      "oCallI",        "oCallValue",   "oCallThisValue", "oBeginCall",      "oNull",
    "oDeref",         "oIncref",       "oDec",         "oInc",           "oThisOffset",     "oOr",
    "oAnd",           "oPush",         "oPushThis",    "oStack",         "oMaxStack",       "oSave",
    "oRestore",       "oSave1",        "oRestore1",    "oAdd",           "oSetThis",        "oRet",
    "oNullCheck",     "oIncrefWeak",   "oCheckWeak"};

bool InTable(uint8_t opcode) { return opcode >= kFirstOpcode && opcode <= kLastOpcode; }

}  // namespace

// The opcode byte is not counted: the next instruction lies 17 bytes on after oMaxStack, 9 after
// oCall, 1 after oPush.
int OpcodeOperandBytes(uint8_t opcode) {
  switch (opcode) {
    case oJmpIfEq:
    case oJmpIfNeq:
    case oJmpIfLeq:
    case oJmpIfGe:
    case oMaxStack: return 16;
    case oJmpZ:
    case oJmp:
    case oJmpLabel:
    case oJmpIfTrue:
    case oJmpIfFalse:
    case oStack:
    case oAdd:
    case oSaveThisToLocal:
    case oCall:
    case oCallThis:
    case oCallI:
    case oThisOffset:
    case oOr:
    case oAnd: return 8;
    default:
      // Relies on enum order; oLoadParam falls in this range, so its unused operand still takes 8
      // bytes.
      return opcode >= oValue && opcode <= oSaveLocal8 ? 8 : 0;
  }
}

const char* OpcodeName(uint8_t opcode) { return InTable(opcode) ? kNames[opcode - kFirstOpcode] : nullptr; }

// oJmp is left out because its operand is an absolute address; a relative jump at 40 to 100 holds
// 60.
bool IsRelativeJump(uint8_t opcode) {
  switch (opcode) {
    case oJmpZ:
    case oJmpLabel:
    case oJmpIfTrue:
    case oJmpIfFalse:
    case oJmpIfEq:
    case oJmpIfNeq:
    case oJmpIfLeq:
    case oJmpIfGe: return true;
    default: return false;
  }
}
