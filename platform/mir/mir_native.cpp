// The native side: libffi descriptions of signatures, calls out to native code and the
// closures through which native code calls interpreted functions.
#include <cstring>

#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

ffi_type* FfiType(MIR_type_t type) {
  switch (type) {
    case MIR_T_I8: return &ffi_type_sint8;
    case MIR_T_U8: return &ffi_type_uint8;
    case MIR_T_I16: return &ffi_type_sint16;
    case MIR_T_U16: return &ffi_type_uint16;
    case MIR_T_I32: return &ffi_type_sint32;
    case MIR_T_U32: return &ffi_type_uint32;
    case MIR_T_I64: return &ffi_type_sint64;
    case MIR_T_U64: return &ffi_type_uint64;
    case MIR_T_F: return &ffi_type_float;
    case MIR_T_D: return &ffi_type_double;
    case MIR_T_P: return &ffi_type_pointer;
    default: return nullptr;
  }
}

// Room for one argument of any type, so that a pointer to it is a pointer to the typed value.
union TArgValue {
  uint64_t bits;
  double d;
  void* p;
};

constexpr size_t kInlineArgs = 16;

// On the x86-64 System V ABI a callee taking at most six integer or pointer arguments reads
// them from the same six registers whatever its prototype, and leaves an integer result in one:
// one call through a pointer of six such arguments serves all those signatures, at a fraction
// of libffi's cost. The arguments go extended to 64 bits and the result is cut to its type.
#if defined(__x86_64__) && !defined(_WIN32)
constexpr size_t kDirectArgs = 6;
using TDirectCall = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
#else
constexpr size_t kDirectArgs = 0;
#endif

bool CallsDirectly(const TSignature& sig) {
  if (sig.args.size() > kDirectArgs || (!sig.results.empty() && TypeClass(sig.results[0]) != 'i')) return false;
  for (MIR_type_t type : sig.args)
    if (TypeClass(type) != 'i') return false;
  return kDirectArgs > 0;
}

void ClosureEntry(ffi_cif*, void* ret, void** args, void* data) {
  TFunc& func = *static_cast<TFunc*>(data);
  const size_t count = func.sig.args.size();
  uint64_t inlineValues[kInlineArgs];
  std::vector<uint64_t> moreValues(count > kInlineArgs ? count : 0);
  uint64_t* values = count > kInlineArgs ? moreValues.data() : inlineValues;
  for (size_t n = 0; n < count; ++n) values[n] = LoadValue(func.sig.args[n], args[n]);
  uint64_t result = 0;
  Run(func.ctx, func, values, &result);
  if (func.sig.results.empty()) return;
  // Integer results travel widened to a whole ffi_arg; the interpreter has extended them.
  if (TypeClass(func.sig.results[0]) == 'i')
    std::memcpy(ret, &result, sizeof(ffi_arg));
  else
    StoreValue(func.sig.results[0], ret, result);
}

}  // namespace

void RaiseRunError(MIR_context_t ctx, const std::string& message) {
  if (ctx->runErrorFunc) ctx->runErrorFunc(message.c_str());
  throw MIR_run_error(message);
}

bool PrepareSignature(TSignature& sig) {
  if (sig.prepared) return true;
  sig.ffiArgs.clear();
  for (MIR_type_t type : sig.args) {
    sig.ffiArgs.push_back(FfiType(type));
    if (!sig.ffiArgs.back()) return false;
  }
  ffi_type* result = sig.results.empty() ? &ffi_type_void : FfiType(sig.results[0]);
  if (!result) return false;
  sig.prepared = ffi_prep_cif(&sig.cif, FFI_DEFAULT_ABI, unsigned(sig.args.size()), result, sig.ffiArgs.data()) == FFI_OK;
  sig.direct = sig.prepared && CallsDirectly(sig);
  return sig.prepared;
}

bool MakeClosure(MIR_context_t ctx, TFunc& func) {
  if (!PrepareSignature(func.sig)) return false;
  void* code = nullptr;
  func.closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &code));
  if (!func.closure) return false;
  if (ffi_prep_closure_loc(func.closure, &func.sig.cif, ClosureEntry, &func, code) != FFI_OK) {
    FreeClosure(func);
    return false;
  }
  func.address = code;
  ctx->byAddress[code] = &func;
  ++ctx->byAddressEpoch;
  return true;
}

void FreeClosure(TFunc& func) {
  if (!func.closure) return;
  if (func.address) {
    func.ctx->byAddress.erase(func.address);
    ++func.ctx->byAddressEpoch;
  }
  ffi_closure_free(func.closure);
  func.closure = nullptr;
  func.address = nullptr;
}

void CallNative(const TSignature& sig, void* address, const uint64_t* const* args, uint64_t* result) {
  const size_t count = sig.args.size();
#if defined(__x86_64__) && !defined(_WIN32)
  if (sig.direct) {
    uint64_t a[kDirectArgs] = {};
    for (size_t n = 0; n < count; ++n) a[n] = Normalize(sig.args[n], *args[n]);
    const uint64_t value = reinterpret_cast<TDirectCall>(address)(a[0], a[1], a[2], a[3], a[4], a[5]);
    if (!sig.results.empty()) *result = Normalize(sig.results[0], value);
    return;
  }
#endif
  TArgValue inlineValues[kInlineArgs];
  void* inlinePointers[kInlineArgs];
  std::vector<TArgValue> moreValues(count > kInlineArgs ? count : 0);
  std::vector<void*> morePointers(moreValues.size());
  TArgValue* values = count > kInlineArgs ? moreValues.data() : inlineValues;
  void** pointers = count > kInlineArgs ? morePointers.data() : inlinePointers;
  for (size_t n = 0; n < count; ++n) {
    values[n].bits = *args[n];
    pointers[n] = &values[n];
  }
  alignas(16) uint64_t ret[2] = {0, 0};
  ffi_call(const_cast<ffi_cif*>(&sig.cif), FFI_FN(address), ret, pointers);
  if (!sig.results.empty()) *result = LoadValue(sig.results[0], ret);
}

}  // namespace mir
