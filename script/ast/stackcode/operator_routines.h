// Native routines for the operator codes of the primitive types' methods: the stack code has
// no arithmetic of its own, so each operation is a call. They take and return 64-bit words
// (floats as the low 32 bits, doubles as all 64).
#pragma once

#include <cstdint>

/// The routine of an operator code (1 to 1999); the code itself when it has none.
uint64_t OperatorRoutineWord(uint64_t code);
/// Codes below this are operator codes, not addresses.
inline constexpr uint64_t kOperatorCodeLimit = 2000;

/// The routine of int(x), long(x), float(x), double(x) or bool(x) of a value of the kind, as
/// compiled code converts; 0 when the value needs no change or the kinds are not numbers.
uint64_t ConversionRoutineWord(uint8_t from, uint8_t to);
