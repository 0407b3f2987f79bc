// The player's bytecode: one opcode byte, then 0, 8 or 16 bytes of little-endian operands,
// unaligned. A byte outside the table is a one-byte instruction that does nothing.
#pragma once

#include <cstdint>

enum Opcode : uint8_t {
  oJmpZ = 0xA0,      ///< label: jump if acc is 0
  oJmp,              ///< address: continue at the absolute address
  oJmpLabel,         ///< label: jump
  oJmpIfEq,          ///< label, value: jump if the low 32 bits of acc equal value's
  oJmpIfNeq,         ///< label, value: jump if they differ
  oJmpIfTrue,        ///< label: jump if acc is exactly 1
  oJmpIfFalse,       ///< label: jump if acc is 0
  oJmpIfLeq,         ///< label, local: jump if acc <= the 32-bit local, both signed 32-bit
  oJmpIfGe,          ///< label, local: jump if acc > the 32-bit local, both signed 32-bit
  oValue,            ///< value: acc = value
  oLoadLocal4,       ///< local: acc = 32-bit local, zero-extended
  oLoadLocal8,       ///< local: acc = 64-bit local
  oLoadParam,        ///< (unused): acc = the next incoming argument
  oLoadLocalPtr,     ///< local: acc = the local's address
  oLoadMemOffset4,   ///< offset: acc = 32 bits at acc + offset, zero-extended
  oLoadMemOffset8,   ///< offset: acc = 64 bits at acc + offset
  oSaveLocal4,       ///< local: 32-bit local = acc
  oSaveLocal8,       ///< local: 64-bit local = acc
  oSavePToE4,        ///< 32 bits at acc = save
  oSavePToE8,        ///< 64 bits at acc = save
  oSaveToP4,         ///< 32 bits at save = acc
  oSaveToP8,         ///< 64 bits at save = acc
  oSaveThisToLocal,  ///< local: this from the next argument (minus the this offset) when unset
  oCall,             ///< address: native routine with the pushed arguments
  oCallThis,         ///< address: native method, the object pushed last is its first argument
  oCallI,            ///< address: bytecode function with the pushed arguments
  oCallValue,        ///< call acc: bytecode when its first byte is oMaxStack, else native
  oCallThisValue,    ///< as oCallValue, a native one as a method
  oBeginCall,        ///< opens an argument list
  oNull,             ///< acc = 0
  oDeref,            ///< StructDeref(acc)
  oIncref,           ///< StructIncref(acc)
  oDec,              ///< acc - 1
  oInc,              ///< acc + 1
  oThisOffset,       ///< value: subtracted from an incoming this
  oOr,               ///< mask: acc | mask
  oAnd,              ///< mask: acc & mask
  oPush,             ///< appends acc to the open argument list
  oPushThis,         ///< the same, for the object
  oStack,            ///< value: the locals area in bytes
  oMaxStack,         ///< value, value: argument words and argument-list nesting; first of every function
  oSave,             ///< save = acc
  oRestore,          ///< acc = save
  oSave1,            ///< save1 = acc
  oRestore1,         ///< acc = save1
  oAdd,              ///< value: acc + value
  oSetThis,          ///< this = acc
  oRet,              ///< returns acc
  oNullCheck,        ///< acc 0 fails the script call
  oIncrefWeak,       ///< StructWeakIncref(acc)
  oCheckWeak,        ///< acc = the object acc points into, 0 once its strong count is 0
};

inline constexpr uint8_t kFirstOpcode = oJmpZ;
inline constexpr uint8_t kLastOpcode = oCheckWeak;
static_assert(kLastOpcode == 0xD2, "51 opcodes");

/// 0, 8 or 16; 0 for a byte outside the table.
int OpcodeOperandBytes(uint8_t opcode);
/// "oJmpZ" ...; null outside the table.
const char* OpcodeName(uint8_t opcode);
/// The jumps whose first operand is relative to the jump's first byte.
bool IsRelativeJump(uint8_t opcode);
