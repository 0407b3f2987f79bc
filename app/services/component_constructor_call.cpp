// Compiled functions take floating-point arguments in their own registers, so a call with
// plain words would hand them garbage: libffi makes the call from the parameters' types.
#include "app/services/component_constructor_call.h"

#include "script/ast/definition_nodes.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/script_calls.h"
#include "base/script_guard.h"

#include <ffi.h>

namespace {

ffi_type* FfiTypeOf(const bpType& type) {
  switch (ArgumentType(type)) {
    case MIR_T_I8: return &ffi_type_sint8;
    case MIR_T_I32: return &ffi_type_sint32;
    case MIR_T_F: return &ffi_type_float;
    case MIR_T_D: return &ffi_type_double;
    case MIR_T_P: return &ffi_type_pointer;
    default: return &ffi_type_uint64;
  }
}

}  // namespace

uint64_t CallComponentConstructor(void* code, const std::vector<const bpParam*>& parameters,
                                  std::span<const uint64_t> words) {
  // The player's bytecode takes every argument as a word.
  if (InterpreterMode) return CallScriptFunction(code, words);
  if (!code) return 0;
  std::vector<ffi_type*> types;
  std::vector<uint64_t> values(words.begin(), words.end());
  std::vector<void*> pointers;
  for (size_t n = 0; n < values.size(); ++n) {
    types.push_back(n < parameters.size() ? FfiTypeOf(parameters[n]->type) : &ffi_type_uint64);
    pointers.push_back(&values[n]);  // little-endian: a narrower value is the word's first bytes
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), &ffi_type_pointer, types.data()) != FFI_OK)
    return 0;
  alignas(16) uint64_t result[2] = {0, 0};
  if (!GuardedCall([&] { ffi_call(&cif, FFI_FN(code), result, pointers.data()); })) return 0;
  return result[0];
}
