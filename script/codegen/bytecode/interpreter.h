// The bytecode interpreter: an accumulator machine with two save registers, a this register,
// a locals area and an argument area on the native stack of each activation.
#pragma once

#include <cstdint>
#include <span>

/// Runs the bytecode at code with the arguments in order (the object of a method first) until
/// it returns; its accumulator. A run-time failure unwinds to the innermost guarded call.
uint64_t InterpreterRun(void* code, std::span<const uint64_t> arguments);
/// The pushed arguments end at end, the first parameter pushed first.
uint64_t CallInterpreted(void* code, const uint64_t* end, int32_t count);
/// A native routine with the pushed arguments in push order, through the prototype
/// registered for its address (floats and doubles in their own registers), else as words.
uint64_t CallNative(void* routine, const uint64_t* end, int32_t count);
/// The same for a native method: the object, pushed first, is its first argument.
uint64_t CallNativeThis(void* routine, const uint64_t* end, int32_t count);
