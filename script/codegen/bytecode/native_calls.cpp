// Calls from bytecode into native code: as plain 64-bit words, or through libffi with the
// callee's prototype when it takes or returns floats or doubles or narrow integers.
#include "script/codegen/bytecode/interpreter.h"

#include "script/ast/bp_type.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/frontend/script_failures.h"

#include <ffi.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kMaxArguments = 8;

/// What a native's prototype needs of the words: a class per parameter and for the result.
struct TPrototype {
  ffi_cif cif;
  std::vector<ffi_type*> parameters;
  ffi_type* result = &ffi_type_void;
  bool viaFfi = false;  ///< a float or double anywhere
  char resultClass = 'q';  ///< v void, b byte, w 32-bit, q 64-bit, f float, d double
  bool prepared = false;
};

ffi_type* ParameterType(const bpType& type, bool& floating) {
  if (type.isRef || type.IsInlineStruct()) return &ffi_type_pointer;
  switch (type.kind) {
    case kFloatKind: floating = true; return &ffi_type_float;
    case kDoubleKind: floating = true; return &ffi_type_double;
    case kBoolKind:
    case kByteKind: return &ffi_type_uint8;
    case kIntKind:
    case kCharKind:
    case kEnumKind: return &ffi_type_sint32;
    default: return &ffi_type_uint64;
  }
}

TPrototype* PrototypeOf(const bpType* functionType) {
  static std::unordered_map<const bpType*, std::unique_ptr<TPrototype>> prototypes;
  std::unique_ptr<TPrototype>& made = prototypes[functionType];
  if (made) return made.get();
  made = std::make_unique<TPrototype>();
  TPrototype& prototype = *made;
  const std::vector<bpType>& arguments = functionType->templateArgs;
  const bpType result = arguments.empty() ? bpType() : arguments.back();
  bool floating = false;
  // An inline result is written into a block whose address comes first.
  if (result.IsInlineStruct() && !result.isRef) prototype.parameters.push_back(&ffi_type_pointer);
  for (size_t index = 0; index + 1 < arguments.size(); ++index)
    prototype.parameters.push_back(ParameterType(arguments[index], floating));
  if (result.IsInlineStruct() && !result.isRef) {
    prototype.resultClass = 'v';
  } else if (!result.isRef && result.kind == kFloatKind) {
    prototype.result = &ffi_type_float, prototype.resultClass = 'f', floating = true;
  } else if (!result.isRef && result.kind == kDoubleKind) {
    prototype.result = &ffi_type_double, prototype.resultClass = 'd', floating = true;
  } else if (!result.isRef && (result.kind == kBoolKind || result.kind == kByteKind)) {
    prototype.result = &ffi_type_uint8, prototype.resultClass = 'b';
  } else if (!result.isRef && (result.kind == kIntKind || result.kind == kCharKind || result.kind == kEnumKind)) {
    prototype.result = &ffi_type_sint32, prototype.resultClass = 'w';
  } else if (!result.isRef && result.kind == kVoidKind) {
    prototype.resultClass = 'v';
  } else {
    prototype.result = &ffi_type_uint64;
  }
  prototype.viaFfi = floating;
  prototype.prepared = ffi_prep_cif(&prototype.cif, FFI_DEFAULT_ABI, static_cast<unsigned>(prototype.parameters.size()),
                                    prototype.result, prototype.parameters.data()) == FFI_OK;
  return made.get();
}

using W = uint64_t;

W CallWords(void* routine, const W* words, int32_t count) {
  switch (count) {
    case 0: return reinterpret_cast<W (*)()>(routine)();
    case 1: return reinterpret_cast<W (*)(W)>(routine)(words[0]);
    case 2: return reinterpret_cast<W (*)(W, W)>(routine)(words[0], words[1]);
    case 3: return reinterpret_cast<W (*)(W, W, W)>(routine)(words[0], words[1], words[2]);
    case 4: return reinterpret_cast<W (*)(W, W, W, W)>(routine)(words[0], words[1], words[2], words[3]);
    case 5: return reinterpret_cast<W (*)(W, W, W, W, W)>(routine)(words[0], words[1], words[2], words[3], words[4]);
    case 6:
      return reinterpret_cast<W (*)(W, W, W, W, W, W)>(routine)(words[0], words[1], words[2], words[3], words[4], words[5]);
    case 7:
      return reinterpret_cast<W (*)(W, W, W, W, W, W, W)>(routine)(words[0], words[1], words[2], words[3], words[4],
                                                                    words[5], words[6]);
    default:
      return reinterpret_cast<W (*)(W, W, W, W, W, W, W, W)>(routine)(words[0], words[1], words[2], words[3], words[4],
                                                                       words[5], words[6], words[7]);
  }
}

W Narrowed(char resultClass, W value) {
  switch (resultClass) {
    case 'v': return 0;
    case 'b': return value & 0xFF;
    case 'w':
    case 'f': return value & 0xFFFFFFFFu;
    default: return value;
  }
}

W CallThroughFfi(TPrototype& prototype, void* routine, const W* words, int32_t count) {
  const size_t parameters = prototype.parameters.size();
  W values[kMaxArguments] = {};
  void* pointers[kMaxArguments];
  for (size_t index = 0; index < parameters && index < kMaxArguments; ++index) {
    values[index] = index < static_cast<size_t>(count) ? words[index] : 0;
    pointers[index] = &values[index];  // little-endian: a narrower value is the word's first bytes
  }
  alignas(16) W result[2] = {0, 0};
  ffi_call(&prototype.cif, FFI_FN(routine), result, pointers);
  return Narrowed(prototype.resultClass, result[0]);
}

}  // namespace

uint64_t CallNative(void* routine, const uint64_t* end, int32_t count) {
  const auto address = reinterpret_cast<uint64_t>(routine);
  if (address < kUnboundRoutineLimit) ScriptFail("call of a native routine that is not bound");
  if (count < 0 || count > kMaxArguments) ScriptFail("a call of more than 8 arguments");
  W words[kMaxArguments];
  for (int32_t index = 0; index < count; ++index) words[index] = end[-1 - index];
  const bpType* signature = NativeSignatureOf(address);
  if (!signature) return CallWords(routine, words, count);
  TPrototype* prototype = PrototypeOf(signature);
  if (!prototype->prepared || prototype->parameters.size() > kMaxArguments) ScriptFail("a native routine's prototype is unusable");
  if (prototype->viaFfi) return CallThroughFfi(*prototype, routine, words, count);
  return Narrowed(prototype->resultClass, CallWords(routine, words, count));
}

uint64_t CallNativeThis(void* routine, const uint64_t* end, int32_t count) { return CallNative(routine, end, count); }
