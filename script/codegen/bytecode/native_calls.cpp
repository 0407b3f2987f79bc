// Calls from bytecode into native code: as plain 64-bit words, or through libffi with the
// callee's prototype when it takes or returns floats or doubles or narrow integers.
#include "script/codegen/bytecode/interpreter.h"

#include "script/ast/bp_type.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/frontend/script_failures.h"

#include <ffi.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Native routines take at most 16 words; the first 8 are the integer registers.
constexpr int32_t kMaxArguments = 16;
constexpr int32_t kRegisterArguments = 8;

/// What a native's prototype needs of the words: a class per parameter and for the result.
struct TPrototype {
  ffi_cif cif;
  std::vector<ffi_type*> parameters;
  ffi_type* result = &ffi_type_void;
  bool viaFfi = false;  ///< a float or double anywhere
  char resultClass = 'q';  ///< v void, b byte, w 32-bit, q 64-bit, f float, d double
  bool prepared = false;
};

/// p pointer, f float, d double, b byte, w 32-bit, q 64-bit word.
char ParameterClass(const bpType& type) {
  if (type.isRef || type.IsInlineStruct()) return 'p';
  switch (type.kind) {
    case kFloatKind: return 'f';
    case kDoubleKind: return 'd';
    case kBoolKind:
    case kByteKind: return 'b';
    case kIntKind:
    case kCharKind:
    case kEnumKind: return 'w';
    default: return 'q';
  }
}

/// The classes of a native's parameters, '>', and its result's (v void), so signatures of one
/// shape share one prepared prototype.
std::string ShapeOf(const bpType& functionType) {
  const std::vector<bpType>& arguments = functionType.templateArgs;
  const bpType result = arguments.empty() ? bpType() : arguments.back();
  const bool resultBlock = result.IsInlineStruct() && !result.isRef;
  std::string shape;
  // An inline result is written into a block whose address comes first.
  if (resultBlock) shape += 'p';
  for (size_t index = 0; index + 1 < arguments.size(); ++index) shape += ParameterClass(arguments[index]);
  shape += '>';
  if (resultBlock || (!result.isRef && result.kind == kVoidKind)) shape += 'v';
  else shape += result.isRef ? 'q' : ParameterClass(result);
  return shape;
}

ffi_type* FfiTypeOf(char wordClass) {
  switch (wordClass) {
    case 'p': return &ffi_type_pointer;
    case 'f': return &ffi_type_float;
    case 'd': return &ffi_type_double;
    case 'b': return &ffi_type_uint8;
    case 'w': return &ffi_type_sint32;
    case 'v': return &ffi_type_void;
    default: return &ffi_type_uint64;
  }
}

TPrototype* PrototypeOf(const bpType& functionType) {
  static std::unordered_map<std::string, std::unique_ptr<TPrototype>> prototypes;
  const std::string shape = ShapeOf(functionType);
  std::unique_ptr<TPrototype>& made = prototypes[shape];
  if (made) return made.get();
  made = std::make_unique<TPrototype>();
  TPrototype& prototype = *made;
  const size_t arrow = shape.find('>');
  for (size_t index = 0; index < arrow; ++index) prototype.parameters.push_back(FfiTypeOf(shape[index]));
  prototype.resultClass = shape[arrow + 1];
  // A hidden result block leaves the call's own result void.
  prototype.result = prototype.resultClass == 'v' ? &ffi_type_void : FfiTypeOf(prototype.resultClass);
  prototype.viaFfi = shape.find_first_of("fd") != std::string::npos;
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

/// The prototype of a routine of count 64-bit words giving one, for calls past the registers.
TPrototype& WordPrototype(int32_t count) {
  static std::unordered_map<int32_t, std::unique_ptr<TPrototype>> prototypes;
  std::unique_ptr<TPrototype>& made = prototypes[count];
  if (!made) {
    made = std::make_unique<TPrototype>();
    made->parameters.assign(static_cast<size_t>(count), &ffi_type_uint64);
    made->result = &ffi_type_uint64;
    made->prepared = ffi_prep_cif(&made->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), made->result,
                                  made->parameters.data()) == FFI_OK;
  }
  return *made;
}

/// The prepared prototype of the address, or null for plain words; kept per address, since
/// every operator of the script is such a call.
TPrototype* CachedPrototype(uint64_t address) {
  struct TEntry {
    uint64_t address = 0;
    TPrototype* prototype = nullptr;
  };
  static TEntry entries[256];
  static uint64_t generation = ~uint64_t{0};
  if (generation != NativeSignatureGeneration()) {
    for (TEntry& entry : entries) entry = TEntry{};
    generation = NativeSignatureGeneration();
  }
  TEntry& entry = entries[(address >> 4) & 255];
  if (entry.address == address) return entry.prototype;
  const bpType* signature = NativeSignatureOf(address);
  entry = TEntry{address, signature ? PrototypeOf(*signature) : nullptr};
  return entry.prototype;
}

}  // namespace

uint64_t CallNative(void* routine, const uint64_t* end, int32_t count) {
  const auto address = reinterpret_cast<uint64_t>(routine);
  if (address < kUnboundRoutineLimit) ScriptFail("call of a native routine that is not bound");
  if (count < 0 || count > kMaxArguments) ScriptFail("a native call of more than 16 arguments");
  const W* words = end - count;
  TPrototype* prototype = CachedPrototype(address);
  if (prototype && (!prototype->prepared || prototype->parameters.size() > kMaxArguments))
    ScriptFail("a native routine's prototype is unusable");
  if (prototype && prototype->viaFfi) return CallThroughFfi(*prototype, routine, words, count);
  W result;
  if (count <= kRegisterArguments) {
    result = CallWords(routine, words, count);
  } else {
    TPrototype& wide = WordPrototype(count);
    if (!wide.prepared) ScriptFail("a native routine's prototype is unusable");
    result = CallThroughFfi(wide, routine, words, count);
  }
  return prototype ? Narrowed(prototype->resultClass, result) : result;
}

uint64_t CallNativeThis(void* routine, const uint64_t* end, int32_t count) { return CallNative(routine, end, count); }
