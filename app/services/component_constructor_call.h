// Calling a behaviour component's script constructor with its argument words.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class bpParam;

/// Calls the constructor's code under the script guard with one word per parameter, each
/// passed the way compiled code takes a value of the parameter's type: a float or double in
/// the word's first bytes goes as a floating-point argument, the rest as integers and
/// pointers. The new instance, or 0 when the call failed.
uint64_t CallComponentConstructor(void* code, const std::vector<const bpParam*>& parameters,
                                  std::span<const uint64_t> words);
