// The routine word of a native definition, FunctionDef::nativeEntry: a native address, a MIR
// instruction code that code generation emits inline with the operands, or a pseudo-operation
// that it expands. Parameter and result types travel as the definition's bpTypes.
#pragma once

#include <cstdint>

/// Pseudo-operations of the primitive types' operator methods.
enum RoutineCode : uint32_t {
  kNarrowLongRoutine = 1001,  ///< long to int: a plain move
  kBitNotRoutine = 1002,      ///< 32-bit complement: xors with -1
  kIncIntRoutine = 1003,      ///< int variable + 1 in place
  kDecIntRoutine = 1004,      ///< int variable - 1 in place
  kAndRoutine = 1005,         ///< logical and, short-circuit
  kOrRoutine = 1006,          ///< logical or, short-circuit
  kNotRoutine = 1007,         ///< logical not: xor with 1, or the branch targets exchanged
  kIncLongRoutine = 1008,     ///< long variable + 1 in place
  kDecLongRoutine = 1009,     ///< long variable - 1 in place
  kFloatModRoutine = 1010,    ///< fmodf
  kDoubleModRoutine = 1011,   ///< fmod
  kIdentityRoutine = 1012     ///< the operand unchanged
};

/// Words below this (and not 0) are MIR instruction codes.
inline constexpr uintptr_t kInstructionWordLimit = 1000;
/// Words from here on are addresses; nothing is mapped in the first 64 KiB.
inline constexpr uintptr_t kFirstAddressWord = 0x10000;

inline uintptr_t RoutineWord(const void* entry) { return reinterpret_cast<uintptr_t>(entry); }
inline bool IsInstructionWord(uintptr_t word) { return word != 0 && word < kInstructionWordLimit; }
inline bool IsPseudoOperationWord(uintptr_t word) { return word >= kNarrowLongRoutine && word <= kIdentityRoutine; }
/// An operator emitted inline rather than called.
inline bool IsInlineWord(uintptr_t word) { return IsInstructionWord(word) || IsPseudoOperationWord(word); }
inline bool IsAddressWord(uintptr_t word) { return word >= kFirstAddressWord; }
